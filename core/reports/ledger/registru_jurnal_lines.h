#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/record_spool.h"
#include "core/repositories/ledger/registru_jurnal_row.h"

namespace tallyvane::reports {

//! The journal register's lines as they are read, kept for the writing of
//! every format: in a record spool, so a year of a large firm's ledger takes
//! a fixed amount of memory, with the sums of each day and of the whole span.
//! The printed register is the lines with each day's subtotal after the last
//! line of its day; a printed row is found by its number.
class RegistruJurnalLines {
public:
    //! One calendar day of lines and its sums.
    struct Day {
        std::chrono::year_month_day date;
        std::size_t first = 0;  //!< the number of its first line
        std::size_t count = 0;
        common::Decimal debit;
        common::Decimal credit;
    };

    //! What one printed row is: a line, or the subtotal of a day.
    struct Printed {
        bool subtotal = false;
        std::size_t index = 0;  //!< the line's number, or the day's
    };

    explicit RegistruJurnalLines(std::size_t memory_limit = common::RecordSpool::kDefaultMemoryLimit,
                                 std::filesystem::path scratch_folder = {});

    //! Adds a line after the others; a line dated after the last day opens a new day.
    void Append(const repositories::RegistruJurnalRow& line);

    std::size_t Count() const noexcept { return spool_.Count(); }
    const std::vector<Day>& Days() const noexcept { return days_; }
    const common::Decimal& Debit() const noexcept { return debit_; }
    const common::Decimal& Credit() const noexcept { return credit_; }
    //! Lines and day subtotals, without the total.
    std::size_t PrintedCount() const noexcept { return Count() + days_.size(); }
    //! Printed row `number` (below PrintedCount()).
    Printed PrintedAt(std::size_t number) const;
    //! The longest few account codes of each side, trimmed: the printed table
    //! widens its account columns so that no code breaks.
    const std::vector<std::string>& LongestDebitAccounts() const noexcept { return debit_accounts_.codes; }
    const std::vector<std::string>& LongestCreditAccounts() const noexcept { return credit_accounts_.codes; }

    //! Reads the lines back by number; several readers may read at once.
    class Reader {
    public:
        explicit Reader(const RegistruJurnalLines& lines) : spool_(lines.spool_) {}
        repositories::RegistruJurnalRow At(std::size_t index);

    private:
        common::RecordSpool::Reader spool_;
    };

private:
    //! The longest codes met on one side, longest first; a few, since the
    //! widest printed is not always the one of most characters.
    struct LongestCodes {
        static constexpr std::size_t kKept = 4;
        std::vector<std::string> codes;
        void Add(const std::optional<std::string>& account);
    };

    common::RecordSpool spool_;
    LongestCodes debit_accounts_;
    LongestCodes credit_accounts_;
    std::vector<Day> days_;
    common::Decimal debit_;
    common::Decimal credit_;
};

}  // namespace tallyvane::reports
