#pragma once

#include <QObject>
#include <QString>
#include <utility>

namespace tallyvane::app {

//! A view model whose bindable properties say by name when they change: a view binds a property by
//! listening for its name, and a setter that is given the value it holds already says nothing.
class ObservableObject : public QObject {
    Q_OBJECT

public:
    explicit ObservableObject(QObject* parent = nullptr);

signals:
    //! A property changed; `name` is its name as the class lists it ("StatusText", "Firms", ...).
    void PropertyChanged(const QString& name);

protected:
    void Notify(const char* name) { emit PropertyChanged(QString::fromLatin1(name)); }
    //! Stores `value` and says that `name` changed, unless the field holds that value already.
    template <typename T>
    void Set(T& field, T value, const char* name) {
        if (field == value) return;
        field = std::move(value);
        Notify(name);
    }
};

}  // namespace tallyvane::app
