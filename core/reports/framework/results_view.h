#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace tallyvane::reports {

struct ReportResult;
class ResultsView;

//! A store of results that hands them out one at a time, in order and as often as asked
//! (the last run's kept results, which make each again as it is read).
template <typename Source>
concept ResultSource = !std::same_as<std::remove_cvref_t<Source>, ResultsView> &&
                       requires(const Source& source, const std::function<void(const ReportResult&)>& visit) {
    source.ForEach(visit);
    { source.Size() } -> std::convertible_to<std::size_t>;
};

//! A run's results as what reads them after the run goes through them: one at a time, in the
//! order the run made them, as often as it needs, so that no reader needs them all made at once.
//! A list of results gives one, and so does a store that makes each again as it is read. A view
//! borrows what it reads, which must outlive it; one made over a shared store keeps the store
//! alive, for a reader on another thread.
class ResultsView {
public:
    using Visit = std::function<void(const ReportResult&)>;

    //! No results.
    ResultsView() = default;
    ResultsView(const std::vector<ReportResult>& results);
    template <ResultSource Source>
    ResultsView(const Source& source)
        : source_(&source),
          for_each_([](const void* s, const Visit& visit) { static_cast<const Source*>(s)->ForEach(visit); }),
          size_([](const void* s) -> std::size_t { return static_cast<const Source*>(s)->Size(); }) {}
    template <ResultSource Source>
    explicit ResultsView(std::shared_ptr<const Source> source) : ResultsView(*source) {
        keep_ = std::move(source);
    }

    //! Hands every result to `visit`, in order; what `visit` is handed lives only for its call.
    void ForEach(const Visit& visit) const;
    std::size_t Size() const;
    bool Empty() const { return Size() == 0; }

private:
    const void* source_ = nullptr;
    void (*for_each_)(const void*, const Visit&) = nullptr;
    std::size_t (*size_)(const void*) = nullptr;
    std::shared_ptr<const void> keep_;  //!< the shared store, when the view keeps it alive
};

}  // namespace tallyvane::reports
