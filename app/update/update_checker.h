#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "app/update/release_version.h"
#include "core/common/log.h"

namespace tallyvane::net {
class IHttpClient;
struct HttpResponse;
}  // namespace tallyvane::net

namespace tallyvane::app {

//! Asks whether a newer release exists: the latest release of the release feed (a GitHub releases
//! document), else the "Versiune X.Y.Z" stamp of the product's download page. Every failure ends
//! quietly in "no update" with a log line; nothing is shown, retried, remembered or written.
class UpdateChecker {
public:
    //! Where the latest version is read.
    struct Sources {
        std::string release_feed;
        std::string download_page;
    };
    //! The product's own release feed and download page.
    static const Sources& DefaultSources();

    //! The latest released version when it is newer than `current`, else none. `client` none: a
    //! libcurl client per step. Blocks for at most about 5 seconds a step; runs on a worker thread.
    static std::optional<ReleaseVersion> Check(const ReleaseVersion& current, const common::Logger& logger,
                                               net::IHttpClient* client = nullptr, std::stop_token stop = {},
                                               const Sources& sources = DefaultSources());
    //! The running program's version text read as a release version: three numbers at the very
    //! start ("1.4.2+3f9c2a" gives 1.4.2; "v1.4.2" and "1.4" give none).
    static std::optional<ReleaseVersion> ParseCurrentVersion(std::string_view text);
    //! The main window's banner for a newer release.
    static std::string BannerText(const ReleaseVersion& latest, const ReleaseVersion& current);

    //! The feed's version, else the download page's.
    static std::optional<ReleaseVersion> FetchLatest(const common::Logger& logger, net::IHttpClient* client,
                                                     std::stop_token stop, const Sources& sources);
    //! 429; or 403 with an X-RateLimit-Remaining of exactly 0 (trimmed), or with a Retry-After.
    static bool IsRateLimited(const net::HttpResponse& response);
    //! The version in the "tag_name" string of a JSON object; none without one. Throws for text
    //! that is not JSON and for a number beyond 32 bits.
    static std::optional<ReleaseVersion> ParseTagName(std::string_view json);
    //! The first "N.N.N" anywhere in the text ("v2.1.0", "release-2.1.0-beta"); none for a blank
    //! text or none found. Throws std::out_of_range for a number beyond 32 bits.
    static std::optional<ReleaseVersion> ParseVersionString(std::string_view text);
    //! The version of the first "Versiune N.N.N" stamp (case-sensitive) of the download page.
    //! Throws std::out_of_range for a number beyond 32 bits.
    static std::optional<ReleaseVersion> ParseLatestVersion(std::string_view page);
};

}  // namespace tallyvane::app
