#include "ui/settings/file_name_template_editor_view_model.h"

#include <gtest/gtest.h>

#include "app/viewmodel/command.h"
#include "ui/settings/file_name_tag_reorder.h"
#include "ui/settings/file_name_tag_view_model.h"

namespace tallyvane::ui {
namespace {

using namespace std::chrono;

std::unique_ptr<FileNameTemplateEditorViewModel> Editor(std::optional<std::string> text) {
    return std::make_unique<FileNameTemplateEditorViewModel>(text, 2026y / September / 1, 2026y / September / 30);
}

std::vector<std::string> Captions(const FileNameTemplateEditorViewModel& editor) {
    std::vector<std::string> captions;
    for (const auto* tag : editor.Tags()) captions.push_back(tag->Token().value_or("'" + tag->Text() + "'"));
    return captions;
}

TEST(FileNameTemplateEditorViewModelTest, AStoredTemplateIsKeptAsWrittenUntilTheFirstChange) {
    auto blank = Editor("  ");
    EXPECT_EQ(Captions(*blank), (std::vector<std::string>{"firma", "raport", "perioada"}));
    EXPECT_EQ(blank->Template(), "{firma}_{raport}_{perioada}");

    auto spaced = Editor(" {firma} - {raport} ");
    EXPECT_EQ(spaced->Template(), "{firma} - {raport}");
    spaced->SetSeparatorIsUnderscore(true);  // already the separator: no change
    EXPECT_EQ(spaced->Template(), "{firma} - {raport}");
    spaced->AddToken("raport");  // already there: no change
    EXPECT_EQ(spaced->Template(), "{firma} - {raport}");
    spaced->AddToken("cod");
    EXPECT_EQ(spaced->Template(), "{firma}_{raport}_{cod}");
    EXPECT_FALSE(spaced->Palette()[1].CanAdd());  // cod

    auto dotted = Editor("{firma}_{raport}");
    dotted->SetSeparatorIsDot(true);
    EXPECT_EQ(dotted->Template(), "{firma}.{raport}");
    EXPECT_TRUE(dotted->SeparatorIsDot());

    // A template that cannot be used is shown as the tags make it: the slash goes, the unknown field stays.
    auto broken = Editor("{firma}_a/b_{xyz}");
    EXPECT_EQ(Captions(*broken), (std::vector<std::string>{"firma", "'ab'", "xyz"}));
    EXPECT_EQ(broken->Template(), "{firma}_ab_{xyz}");
    EXPECT_EQ(broken->Tags()[2]->Background(), "#ECEEF0");
    EXPECT_EQ(FileNameTagViewModel::Sanitize("a:b{1}"), "ab1");
    EXPECT_TRUE(blank->StoredRefusal().empty());
    EXPECT_TRUE(spaced->StoredRefusal().empty());
}

TEST(FileNameTemplateEditorViewModelTest, AStoredTemplateThatCannotBeUsedIsSaidSoAndLeavesNoEmptyTag) {
    const std::string slash =
        "Șablonul este doar numele fișierului — nu poate conține „\\” sau „/”. Structura de "
        "foldere (Firmă \\ an \\ perioadă) rămâne neschimbată.";
    struct Case {
        std::string stored;
        std::vector<std::string> tags;
        std::string saved;
        std::string refusal;
    };
    const std::vector<Case> cases{
        {"../{firma}_{raport}", {"firma", "raport"}, "{firma}_{raport}", slash},
        {"{firma}/{raport}", {"firma", "raport"}, "{firma}_{raport}", slash},
        {"{firma}_{luna2}",
         {"firma", "luna2"},
         "{firma}_{luna2}",
         "Câmp necunoscut în șablon: {luna2}. Disponibile: {firma}, {cod}, {cif}, {raport}, {perioada}, {an}, "
         "{luna}, {detaliu}."},
    };
    for (const Case& c : cases) {
        auto editor = Editor(c.stored);
        EXPECT_EQ(Captions(*editor), c.tags) << c.stored;
        EXPECT_EQ(editor->Template(), c.saved) << c.stored;
        EXPECT_EQ(editor->StoredRefusal(), "Șablonul salvat „" + c.stored + "” nu poate fi folosit. " + c.refusal);
    }
}

TEST(FileNameTemplateEditorViewModelTest, RemovingMovingResettingAndTheExample) {
    auto editor = Editor("{firma}_{raport}_{perioada}");
    editor->SetExtension("  XLSX ");
    EXPECT_TRUE(editor->Example().ends_with(".xlsx"));
    const std::string full = editor->Example();
    editor->MoveTag(editor->Tags()[0], 99);
    EXPECT_EQ(editor->Template(), "{raport}_{perioada}_{firma}");
    while (!editor->Tags().empty()) editor->Tags().front()->Remove();
    EXPECT_TRUE(editor->IsEmpty());
    EXPECT_EQ(editor->Template(), "");
    EXPECT_EQ(editor->Example(), full);  // the default template's name
    editor->SetExtension("");
    EXPECT_TRUE(editor->Example().ends_with(".pdf"));
    editor->ResetCommand()->Execute();
    EXPECT_EQ(editor->Template(), "{firma}_{raport}_{perioada}");
    EXPECT_FALSE(editor->IsEmpty());
}

TEST(FileNameTagReorderTest, TargetIndexFollowsRowsAndMiddles) {
    using R = FileNameTagReorder::Rect;
    // Two rows: three tags 0-2 on the first, two tags 3-4 on the second.
    const std::vector<R> tags{
        {0, 0, 100, 30}, {110, 0, 100, 30}, {220, 0, 100, 30}, {0, 40, 100, 30}, {110, 40, 100, 30}};
    struct Case {
        const char* what;
        double x, y;
        int dragged;
        int expected;
    };
    for (const Case& c : std::vector<Case>{
             {"on the dragged tag itself", 50, 15, 0, -1},
             {"next tag, before its middle", 130, 15, 0, -1},
             {"next tag, past its middle", 170, 15, 0, 1},
             {"previous tag, right of its middle", 80, 15, 1, -1},
             {"previous tag, left of its middle", 20, 15, 1, 0},
             {"edge counts as inside", 110, 0, 0, -1},
             {"edge of the last tag, past nothing", 320, 30, 0, 2},
             {"another row: at once", 120, 50, 0, 4},
             {"gap on its own row: nearest at once", 105, 15, 2, 0},
             {"below the last row: nearest centre", 150, 200, 0, 4},
             {"equal scores go to the lower index", 105, 200, 2, 3},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FileNameTagReorder::TargetIndex(tags, {c.x, c.y}, c.dragged), c.expected);
    }
    EXPECT_EQ(FileNameTagReorder::TargetIndex({}, {1, 1}, 0), -1);
    EXPECT_TRUE(FileNameTagReorder::SameRow({0, 0, 10, 30}, {0, 3.9, 10, 30}));
    EXPECT_FALSE(FileNameTagReorder::SameRow({0, 0, 10, 30}, {0, 4, 10, 30}));
}

}  // namespace
}  // namespace tallyvane::ui
