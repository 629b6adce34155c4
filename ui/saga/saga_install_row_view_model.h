#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "core/connection/saga_install.h"
#include "core/models/saga_product.h"

namespace tallyvane::connection {
struct SagaFolderTestResult;
}
namespace tallyvane::discovery {
struct SagaInstallCandidate;
}

namespace tallyvane::ui {

//! One row of the Saga installations list: the root as typed or adopted, the product and firm count
//! the last scan or connection test told, and whether it is the primary installation.
class SagaInstallRowViewModel final : public QObject {
    Q_OBJECT

public:
    //! A blank row, with no product or firm count.
    explicit SagaInstallRowViewModel(QObject* parent = nullptr);
    //! A saved installation's root and product.
    explicit SagaInstallRowViewModel(const connection::SagaInstall& install, QObject* parent = nullptr);

    const std::string& Path() const { return path_; }
    void SetPath(std::string path);
    //! The path is empty or only blanks.
    bool IsBlank() const;
    const std::optional<models::SagaProduct>& Product() const { return product_; }
    void SetProduct(std::optional<models::SagaProduct> product);
    //! "contabilitate financiară", "partidă simplă", or "—" when the product is not known.
    std::string ProductText() const;
    const std::optional<std::int32_t>& FirmCount() const { return firm_count_; }
    void SetFirmCount(std::optional<std::int32_t> count);
    //! "—", "fără firme", "1 firmă" or N + " firme".
    std::string FirmCountText() const;
    bool IsPrimary() const { return primary_; }
    void SetIsPrimary(bool primary);
    //! "principală" for the primary row, else empty.
    std::string RoleText() const;

    //! Takes a scan's candidate: its path, product and firm count (none when it has none).
    void Apply(const discovery::SagaInstallCandidate& candidate);
    //! Takes a connection test: its firm count when it succeeded (else none), its product when it told one.
    void Apply(const connection::SagaFolderTestResult& result);
    //! The installation to save: the trimmed path, double entry when the product was never known.
    connection::SagaInstall ToInstall() const;

signals:
    //! A property changed: "Path", "IsBlank", "Product", "ProductText", "FirmCount", "FirmCountText",
    //! "IsPrimary" or "RoleText"; raised only when the value really changed.
    void PropertyChanged(const QString& name);

private:
    std::string path_;
    std::optional<models::SagaProduct> product_;
    std::optional<std::int32_t> firm_count_;
    bool primary_ = false;
};

}  // namespace tallyvane::ui
