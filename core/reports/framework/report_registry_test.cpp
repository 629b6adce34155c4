/*
 * Checks the registry against stub generators that differ only in their keys. Generators builds
 * the list from plain strings, and each test hands such a list to a new registry, then looks keys
 * up or expects the constructor to throw.
 */
#include "core/reports/framework/report_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tallyvane::reports {
namespace {

// The least a generator needs to be registered: a descriptor made from the key. Generate only
// hands the request back in an otherwise default result.
class MinimalGenerator : public IReportGenerator {
public:
    explicit MinimalGenerator(std::string key) : descriptor_{.key = key, .label = "Etichetă " + key} {}
    const ReportDescriptor& Descriptor() const override { return descriptor_; }
    ReportResult Generate(const ReportRequest& request, const std::string&, std::stop_token) override {
        return ReportResult{.request = request};
    }

private:
    ReportDescriptor descriptor_;
};

std::vector<std::shared_ptr<IReportGenerator>> Generators(std::initializer_list<const char*> keys) {
    std::vector<std::shared_ptr<IReportGenerator>> generators;
    for (const char* key : keys) generators.push_back(std::make_shared<MinimalGenerator>(key));
    return generators;
}

TEST(ReportRegistryTest, LooksKeysUpIgnoringCaseAndKeepsRegistrationOrder) {
    // Kept in a variable because the registry takes its own copy of the list; the shared pointers
    // in both lead to the same objects.
    const auto generators = Generators({"balVerS", "balVerAnalit", "rj"});
    const ReportRegistry registry(generators);

    EXPECT_EQ(registry.Keys(), (std::vector<std::string>{"balVerS", "balVerAnalit", "rj"}));
    EXPECT_EQ(registry.Generators(), generators);
    // Compares addresses, so the registry must return the registered object itself and not an
    // equal one.
    EXPECT_EQ(&registry.Get("RJ"), generators[2].get());
    EXPECT_EQ(&registry.Get("rj"), generators[2].get());
    EXPECT_EQ(registry.TryGet("BALVERANALIT"), generators[1].get());
    EXPECT_EQ(registry.TryGet("xyz"), nullptr);
}

TEST(ReportRegistryTest, UnknownKeyNamesItAndListsTheKnownOnes) {
    const ReportRegistry registry(Generators({"balVerS", "balVerAnalit", "rj"}));
    // Caught by hand because the test checks the message as well as the type; FAIL covers the case
    // where nothing is thrown.
    try {
        registry.Get("xyz");
        FAIL() << "an unknown key must throw";
    } catch (const ReportKeyNotFound& error) {
        EXPECT_STREQ(error.what(), "No report generator registered for key 'xyz'. Known: balVerS, balVerAnalit, rj");
    }
}

TEST(ReportRegistryTest, KeysEqualIgnoringCaseCannotBothRegister) {
    // "RJ" clashes with the first key although "jc" stands between them.
    EXPECT_THROW(ReportRegistry(Generators({"rj", "jc", "RJ"})), std::invalid_argument);
}

TEST(ReportRegistryTest, AnEmptyRegistryKnowsNothing) {
    const ReportRegistry registry({});
    EXPECT_TRUE(registry.Keys().empty());
    EXPECT_EQ(registry.TryGet("rj"), nullptr);
    EXPECT_THROW(registry.Get("rj"), ReportKeyNotFound);
}

}  // namespace
}  // namespace tallyvane::reports
