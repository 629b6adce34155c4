#include "core/run/kept_dashboard_rows.h"

#include <limits>
#include <stdexcept>

namespace tallyvane::run {

namespace {

constexpr std::uint8_t kPartidaSimpla = 1;
constexpr std::uint8_t kHasNoteCounts = 2;
constexpr std::uint8_t kKnown = 1;
constexpr std::uint8_t kNameUnread = 2;

//! The place the next `count` items take in a table that holds `size`: numbered in 32 bits.
template <typename Span>
Span Next(std::size_t size, std::size_t count) {
    if (size + count > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("too many dashboard entries in one run");
    }
    return {static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(count)};
}

}  // namespace

std::uint32_t KeptDashboardRows::FirmOf(const models::FirmInfo& firm) {
    const std::array<std::uint32_t, 4> texts{texts_.Intern(firm.name), texts_.Intern(firm.cif),
                                             texts_.Intern(firm.install_root), texts_.Intern(firm.IdentityKey())};
    const auto [it, added] = firm_index_.try_emplace(texts, static_cast<std::uint32_t>(firms_.Size()));
    if (added) {
        firms_.Add({.name = texts[0], .cif = texts[1], .install_root = texts[2], .key = texts[3]});
    }
    return it->second;
}

void KeptDashboardRows::Add(reports::ReportResult& result) {
    if (!result.request.firm) return;
    const std::uint32_t firm = FirmOf(*result.request.firm);
    if (const auto& summary = result.closing_summary) {
        closing_.Add({.firm = firm,
                      .from = common::PackedDate::Of(result.request.from),
                      .to = common::PackedDate::Of(result.request.to),
                      .errors = summary->errors,
                      .warnings = summary->warnings,
                      .infos = summary->infos,
                      .top_problem = texts_.InternOptional(summary->top_problem),
                      .readiness = static_cast<std::uint8_t>(summary->readiness)});
    }
    if (result.note_counts && !result.note_counts->months.empty()) {
        notes_.Add({.firm = firm, .months = AddMonths(result.note_counts->months)});
    }
    if (result.activity) {
        AddActivity(firm, *result.activity);
        result.activity.reset();
    }
}

KeptDashboardRows::Span KeptDashboardRows::AddMonths(const std::vector<repositories::NoteCountMonth>& months) {
    const Span span = Next<Span>(months_.Size(), months.size());
    for (const auto& month : months) months_.Add(month);
    return span;
}

std::vector<repositories::NoteCountMonth> KeptDashboardRows::Months(Span span) const {
    std::vector<repositories::NoteCountMonth> months;
    months.reserve(span.count);
    for (std::uint32_t i = 0; i < span.count; ++i) months.push_back(months_[span.first + i]);
    return months;
}

KeptDashboardRows::Span KeptDashboardRows::AddUsers(Firm& firm,
                                                    const std::vector<repositories::ActivityUserLabel>& users) {
    std::vector<UserLabel> packed;
    packed.reserve(users.size());
    for (const auto& user : users) {
        packed.push_back(
            {.code = texts_.Intern(user.code),
             .label = texts_.Intern(user.label),
             .flags = static_cast<std::uint8_t>((user.is_known ? kKnown : 0) | (user.name_unread ? kNameUnread : 0))});
    }
    bool same = packed.size() == firm.last_users.count;
    for (std::size_t i = 0; same && i < packed.size(); ++i) same = users_[firm.last_users.first + i] == packed[i];
    if (same) return firm.last_users;
    firm.last_users = Next<Span>(users_.Size(), packed.size());
    for (const UserLabel& user : packed) users_.Add(user);
    return firm.last_users;
}

void KeptDashboardRows::AddActivity(std::uint32_t firm, const repositories::FirmActivitySummary& activity) {
    Activity entry{.firm = firm,
                   .from = common::PackedDate::Of(activity.from),
                   .to = common::PackedDate::Of(activity.to),
                   .gap_minutes = activity.gap_minutes,
                   .users = AddUsers(firms_[firm], activity.users),
                   .days = Next<Span>(days_.Size(), activity.days.size()),
                   .flags = static_cast<std::uint8_t>((activity.is_partida_simpla ? kPartidaSimpla : 0) |
                                                      (activity.note_counts ? kHasNoteCounts : 0))};
    for (const auto& day : activity.days) {
        const Span sessions = Next<Span>(sessions_.Size(), day.sessions.size());
        for (const auto& session : day.sessions) sessions_.Add(session);
        days_.Add({.user_code = texts_.Intern(day.user_code),
                   .date = common::PackedDate::Of(day.date),
                   .sessions = sessions,
                   .counts = day.counts});
    }
    if (activity.note_counts) entry.months = AddMonths(*activity.note_counts);
    activity_.Add(entry);
}

repositories::FirmActivitySummary KeptDashboardRows::ActivityOf(const Activity& entry) const {
    repositories::FirmActivitySummary activity{.from = entry.from.Date(),
                                               .to = entry.to.Date(),
                                               .gap_minutes = entry.gap_minutes,
                                               .is_partida_simpla = (entry.flags & kPartidaSimpla) != 0};
    activity.users.reserve(entry.users.count);
    for (std::uint32_t i = 0; i < entry.users.count; ++i) {
        const UserLabel& user = users_[entry.users.first + i];
        activity.users.push_back({.code = Text(user.code),
                                  .label = Text(user.label),
                                  .is_known = (user.flags & kKnown) != 0,
                                  .name_unread = (user.flags & kNameUnread) != 0});
    }
    activity.days.reserve(entry.days.count);
    for (std::uint32_t i = 0; i < entry.days.count; ++i) {
        const UserDay& day = days_[entry.days.first + i];
        repositories::ActivityUserDay& made = activity.days.emplace_back(repositories::ActivityUserDay{
            .user_code = Text(day.user_code), .date = day.date.Date(), .counts = day.counts});
        made.sessions.reserve(day.sessions.count);
        for (std::uint32_t s = 0; s < day.sessions.count; ++s)
            made.sessions.push_back(sessions_[day.sessions.first + s]);
    }
    if ((entry.flags & kHasNoteCounts) != 0) activity.note_counts = Months(entry.months);
    return activity;
}

std::vector<reports::ClosingCheckDashboardRow> KeptDashboardRows::ClosingRows() const {
    std::vector<reports::ClosingCheckDashboardRow> rows;
    rows.reserve(closing_.Size());
    for (std::size_t i = 0; i < closing_.Size(); ++i) {
        const Closing& entry = closing_[i];
        const Firm& firm = firms_[entry.firm];
        rows.push_back({.firm_name = Text(firm.name),
                        .cif = Text(firm.cif),
                        .from = entry.from.Date(),
                        .to = entry.to.Date(),
                        .summary = {.readiness = static_cast<repositories::CloseReadiness>(entry.readiness),
                                    .errors = entry.errors,
                                    .warnings = entry.warnings,
                                    .infos = entry.infos,
                                    .top_problem = texts_.OptionalString(entry.top_problem)}});
    }
    return rows;
}

std::vector<reports::NoteCountDashboardRow> KeptDashboardRows::NoteRows() const {
    std::vector<reports::NoteCountDashboardRow> rows;
    for (std::size_t i = 0; i < notes_.Size(); ++i) {
        const Notes& entry = notes_[i];
        const Firm& firm = firms_[entry.firm];
        for (std::uint32_t m = 0; m < entry.months.count; ++m) {
            rows.push_back(
                {.firm_name = Text(firm.name), .cif = Text(firm.cif), .month = months_[entry.months.first + m]});
        }
    }
    return rows;
}

std::vector<reports::FirmActivityDashboardRow> KeptDashboardRows::ActivityRows() const {
    std::vector<reports::FirmActivityDashboardRow> rows;
    rows.reserve(activity_.Size());
    for (std::size_t i = 0; i < activity_.Size(); ++i) {
        const Activity& entry = activity_[i];
        const Firm& firm = firms_[entry.firm];
        rows.push_back({.install_root = Text(firm.install_root),
                        .firm_key = Text(firm.key),
                        .firm_name = Text(firm.name),
                        .cif = Text(firm.cif),
                        .activity = ActivityOf(entry)});
    }
    return rows;
}

std::size_t KeptDashboardRows::Bytes() const {
    // A tree node: its value, the colour and the three links.
    const std::size_t firm_index_bytes =
        firm_index_.size() * (sizeof(decltype(firm_index_)::value_type) + 4 * sizeof(void*));
    return sizeof(*this) + texts_.Bytes() + firms_.Bytes() + firm_index_bytes + closing_.Bytes() + notes_.Bytes() +
           activity_.Bytes() + months_.Bytes() + users_.Bytes() + days_.Bytes() + sessions_.Bytes();
}

}  // namespace tallyvane::run
