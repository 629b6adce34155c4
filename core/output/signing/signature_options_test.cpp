#include "core/output/signing/signature_options.h"

#include <gtest/gtest.h>

#include "core/config/configuration_builder.h"
#include "core/config/json_configuration_parser.h"

namespace tallyvane::output {
namespace {

TEST(SignatureOptions, ReadTakesOnlyTrueForAFlagAndKeepsTheDefaultReason) {
    config::ConfigurationBuilder builder;
    builder.AddData(config::JsonConfigurationParser::Parse(R"({"Signature": {"SignPdfs": "TRUE", "VisibleStamp": "yes",
        "CertificateThumbprint": "AB", "Reason": "   ", "TsaUrl": "http://tsa"}})",
                                                           "test"));
    const SignatureOptions signature = SignatureOptions::Read(builder.Build().GetSection("Signature"));
    EXPECT_TRUE(signature.sign_pdfs);
    EXPECT_FALSE(signature.visible_stamp);
    EXPECT_EQ(signature.certificate_thumbprint, "AB");
    EXPECT_EQ(signature.reason, "Semnat digital");
    EXPECT_EQ(signature.tsa_url, "http://tsa");
    EXPECT_EQ(signature.location, "");
}

}  // namespace
}  // namespace tallyvane::output
