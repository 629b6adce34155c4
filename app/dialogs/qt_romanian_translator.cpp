/*
 * Looks up Qt's own interface texts in a fixed table and returns the Romanian wording. Qt calls
 * translate for an installed translator whenever a widget asks for a text, passing the context and
 * the English source. Both must match an entry exactly, and a miss gives a null string, on which
 * Qt goes on to other translators and finally to the source text. The table is constant and the
 * lookup changes no state.
 */
#include "app/dialogs/qt_romanian_translator.h"

#include <string_view>

namespace tallyvane::app {

namespace {

// One entry of the table. Context and source form the key and are string views, so that comparing
// them with the C strings from Qt compares characters, not pointers. The Romanian text is UTF-8
// and has to keep the placeholders of its source, such as %1, because Qt fills them in after the
// translation.
struct Text {
    std::string_view context;
    std::string_view source;
    const char* romanian;
};

// The texts as Qt 6 asks for them (context and English source); "&" marks the access key.
constexpr Text kTexts[] = {
    // The folder picker.
    {"QFileDialog", "&Choose", "&Alege"},
    {"QFileDialog", "&Open", "&Deschide"},
    {"QFileDialog", "&Delete", "Ș&terge"},
    {"QFileDialog", "&New Folder", "Folder &nou"},
    {"QFileDialog", "&Rename", "&Redenumește"},
    {"QFileDialog", "Show &hidden files", "Arată fișierele &ascunse"},
    {"QFileDialog", "All Files (*)", "Toate fișierele (*)"},
    {"QFileDialog", "Back", "Înapoi"},
    {"QFileDialog", "Go back", "Înapoi"},
    {"QFileDialog", "Forward", "Înainte"},
    {"QFileDialog", "Go forward", "Înainte"},
    {"QFileDialog", "Parent Directory", "Folderul părinte"},
    {"QFileDialog", "Go to the parent directory", "Folderul părinte"},
    {"QFileDialog", "Create New Folder", "Folder nou"},
    {"QFileDialog", "Create a New Folder", "Creează un folder nou"},
    {"QFileDialog", "List View", "Listă"},
    {"QFileDialog", "Change to list view mode", "Afișează ca listă"},
    {"QFileDialog", "Detail View", "Detalii"},
    {"QFileDialog", "Change to detail view mode", "Afișează cu detalii"},
    {"QFileDialog", "Sidebar", "Bara laterală"},
    {"QFileDialog", "List of places and bookmarks", "Locuri și semne de carte"},
    {"QFileDialog", "Look in:", "Caută în:"},
    {"QFileDialog", "Directory:", "Folder:"},
    {"QFileDialog", "File &name:", "&Nume fișier:"},
    {"QFileDialog", "Files of type:", "Fișiere de tipul:"},
    {"QFileDialog", "Directories", "Foldere"},
    {"QFileDialog", "Files", "Fișiere"},
    {"QFileDialog", "Remove", "Elimină"},
    {"QFileDialog", "New Folder", "Folder nou"},
    {"QFileDialog", "Recent Places", "Locuri recente"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Sigur ștergeți „%1”?"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "„%1” este protejat la scriere.\nÎl ștergeți totuși?"},
    {"QFileDialog", "Could not delete directory.", "Folderul nu a putut fi șters."},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 există deja.\nÎl înlocuiți?"},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nFolderul nu a fost găsit.\nVerificați numele folderului."},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nFișierul nu a fost găsit.\nVerificați numele fișierului."},
    {"QFileSystemModel", "Name", "Nume"},
    {"QFileSystemModel", "Size", "Dimensiune"},
    {"QFileSystemModel", "Type", "Tip"},
    {"QFileSystemModel", "Date Modified", "Data modificării"},
    {"QFileSystemModel", "Computer", "Calculator"},
    {"QAbstractFileIconProvider", "Drive", "Unitate"},
    {"QAbstractFileIconProvider", "Folder", "Folder"},
    {"QAbstractFileIconProvider", "File", "Fișier"},
    {"QAbstractFileIconProvider", "%1 File", "Fișier %1"},
    // The standard buttons.
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Cancel", "Anulează"},
    {"QPlatformTheme", "Close", "Închide"},
    {"QPlatformTheme", "Open", "Deschide"},
    {"QPlatformTheme", "Save", "Salvează"},
    {"QPlatformTheme", "Apply", "Aplică"},
    {"QPlatformTheme", "&Yes", "&Da"},
    {"QPlatformTheme", "&No", "&Nu"},
    // The edit menu of a text field and of selectable text.
    {"QLineEdit", "&Undo", "&Anulează"},
    {"QLineEdit", "&Redo", "&Refă"},
    {"QLineEdit", "Cu&t", "&Taie"},
    {"QLineEdit", "&Copy", "&Copiază"},
    {"QLineEdit", "&Paste", "&Lipește"},
    {"QLineEdit", "Delete", "Șterge"},
    {"QLineEdit", "Select All", "Selectează tot"},
    {"QWidgetTextControl", "&Undo", "&Anulează"},
    {"QWidgetTextControl", "&Redo", "&Refă"},
    {"QWidgetTextControl", "Cu&t", "&Taie"},
    {"QWidgetTextControl", "&Copy", "&Copiază"},
    {"QWidgetTextControl", "Copy &Link Location", "Copiază &adresa legăturii"},
    {"QWidgetTextControl", "&Paste", "&Lipește"},
    {"QWidgetTextControl", "Delete", "Șterge"},
    {"QWidgetTextControl", "Select All", "Selectează tot"},
};

}  // namespace

// The disambiguation and the count are ignored, so a context and source pair has a single wording
// and no plural forms.
QString QtRomanianTranslator::translate(const char* context, const char* source_text, const char*, int) const {
    // This check must come before the loop: comparing a string view with a null C string is
    // undefined behaviour.
    if (context == nullptr || source_text == nullptr) return {};
    // A linear scan in which the first match wins, so a second entry with the same key would never
    // be reached. The context counts as much as the text: "Delete" is found under QLineEdit but
    // not under QFileDialog, whose entry is "&Delete". The access-key mark and line breaks are
    // part of the source too, so an entry that differs by one character is not found.
    for (const Text& text : kTexts) {
        if (text.context == context && text.source == source_text) return QString::fromUtf8(text.romanian);
    }
    // A null string, not the English text, is what tells Qt that this translator has no answer.
    return {};
}

}  // namespace tallyvane::app
