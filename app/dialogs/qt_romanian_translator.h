#pragma once

#include <QTranslator>

namespace tallyvane::app {

//! Qt's own texts in Romanian: the folder picker, the standard buttons and the edit menus of text
//! fields. Qt ships no Romanian translation (neither upstream nor among Debian's packages), so the
//! program carries the texts its windows can show; a text it does not carry stays in English.
class QtRomanianTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source_text, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

}  // namespace tallyvane::app
