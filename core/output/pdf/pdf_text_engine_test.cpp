#include "core/output/pdf/pdf_text_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/allocator_tuning.h"

namespace tallyvane::output {
namespace {

PdfFace Face(double size_pt, bool bold = false, std::string family = "Calibri") {
    PdfFace face;
    face.family = std::move(family);
    face.size_pt = size_pt;
    face.bold = bold;
    return face;
}

struct WidthCase {
    std::string text;
    PdfFace face;
};

//! An engine that has shaped many texts in many faces measures each as a
//! new engine does: what it keeps of earlier texts never stands in for
//! another face or another text, and a text it has let go is shaped again.
TEST(PdfTextEngineTest, AWidthIsTheSameHoweverManyTextsCameBefore) {
    const std::vector<WidthCase> cases = {
        {"Comision bancar", Face(9)},  {"Comision bancar", Face(9, true)},
        {"Comision bancar", Face(10)}, {"Comision bancar", Face(9, false, "Arial")},
        {"1.234,50", Face(9)},         {"Ştefăneşti", Face(9)},
        {"Ștefănești", Face(9)},       {"", Face(9)},
        {"two\nlines", Face(9)},
    };
    std::vector<double> fresh;
    for (const WidthCase& c : cases) fresh.push_back(PdfTextEngine().Width(c.text, c.face));
    EXPECT_GT(fresh[1], fresh[0]) << "bold is wider";
    EXPECT_GT(fresh[2], fresh[0]) << "10 pt is wider";

    PdfTextEngine engine;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(engine.Width(cases[i].text, cases[i].face), fresh[i]) << cases[i].text << " round " << round;
        }
        // More distinct texts than the engine keeps push the cases out of it.
        for (int filler = 0; filler < 5000; ++filler) engine.Width(std::to_string(filler), Face(9));
    }
}

//! A long document's many distinct texts (its amounts, documents and
//! explanations) leave an engine holding about a megabyte of what it shaped.
TEST(PdfTextEngineTest, WhatAnEngineKeepsOfTheTextsItShapedStaysNearAMegabyte) {
    PdfTextEngine engine;
    engine.Width("Încasare factură 0123456789", Face(9));
    const std::size_t before = platform::AllocatedBytes();
    for (int i = 0; i < 20'000; ++i) engine.Width("Încasare factură " + std::to_string(1'000'000 + i), Face(9));
    EXPECT_LE(platform::AllocatedBytes() - before, 1536u << 10);
}

//! Engines on several threads at once, each made after others ended (and
//! so on a font map another engine used before, in other faces), measure
//! every text as the first engine did.
TEST(PdfTextEngineTest, EnginesAtOnceOnSeveralThreadsMeasureAlike) {
    const std::vector<WidthCase> cases = {{"Comision bancar", Face(9)},
                                          {"Ștefănești", Face(9, true)},
                                          {"1.234,50", Face(10)},
                                          {"Furnizor Ştefăneşti SRL", Face(9, false, "Arial")}};
    std::vector<double> first;
    {
        PdfTextEngine engine;
        for (const WidthCase& c : cases) first.push_back(engine.Width(c.text, c.face));
    }
    std::vector<std::vector<double>> measured(4);
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < measured.size(); ++t) {
            threads.emplace_back([&, t] {
                for (int round = 0; round < 20; ++round) {
                    PdfTextEngine engine;
                    // Another face first, so that each map has seen faces in another order.
                    engine.Width("filler " + std::to_string(round), Face(8 + static_cast<double>((t + round) % 4)));
                    for (std::size_t i = 0; i < cases.size(); ++i) {
                        const double width =
                            engine.Width(cases[(i + t) % cases.size()].text, cases[(i + t) % cases.size()].face);
                        if (round == 19) measured[t].push_back(width);
                        if (width != first[(i + t) % cases.size()]) measured[t].push_back(-1);
                    }
                }
            });
        }
    }
    for (std::size_t t = 0; t < measured.size(); ++t) {
        ASSERT_EQ(measured[t].size(), cases.size()) << "thread " << t << " measured a text otherwise";
        for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(measured[t][i], first[(i + t) % cases.size()]);
    }
}

//! A paragraph measured for the page and laid out to be drawn takes the
//! same lines, whether or not its text was shaped before.
TEST(PdfTextEngineTest, MeasuringAndLayingOutAgreeForAKnownText) {
    PdfTextEngine engine;
    const PdfParagraph paragraph("Ridicare numerar");
    const double natural = engine.Width("Ridicare numerar", Face(9));
    for (double width : {natural + 1, natural / 2}) {
        const PdfTextBlock measured = engine.Measure(paragraph, Face(9), PdfAlignment::kRight, width);
        const PdfTextBlock laid = engine.LayOut(paragraph, Face(9), PdfAlignment::kRight, width, PdfFieldValues{});
        ASSERT_EQ(measured.LineCount(), laid.LineCount()) << width;
        EXPECT_EQ(measured.Height(), laid.Height()) << width;
        EXPECT_EQ(measured.Width(), laid.Width()) << width;
    }
}

}  // namespace
}  // namespace tallyvane::output
