// Registry facts: what the Setup key of an instance ID (SQL Server 2005 and
// later) records about the installed build, edition and service pack. They
// fill the version cells that no server answer filled.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace data {
class TDataSet;
}

namespace app {

inline constexpr wchar_t kRemarkFromRegistry[] = L"版本取自注册表 ";
inline constexpr char kPatchLevelValue[] = "PatchLevel";
inline constexpr char kVersionValue[] = "Version";
inline constexpr char kEditionValue[] = "Edition";
inline constexpr char kServicePackValue[] = "SP";
// The size of the version cells; longer texts are cut as the fields cut them.
inline constexpr std::size_t kVersionCellSize = 100;

// What the Setup key holds; an empty text is not known.
struct SetupFacts {
    std::wstring build; // PatchLevel when not empty, else Version
    std::wstring edition;
    std::optional<std::uint32_t> servicePack;
};

// The texts for sjkglxt, bbmc and bdmc; an empty text fills nothing.
struct FactTexts {
    std::wstring sjkglxt;
    std::wstring bbmc;
    std::wstring bdmc;
};

// "2005" .. "2025" for the major (and for 10, minor) version that starts the
// build; empty when the build starts with no version this program knows.
std::wstring ProductYear(const std::wstring& build);
// "RTM" for service pack 0, else "SP" and the number.
std::wstring ServicePackLevel(std::uint32_t servicePack);
// The three cell texts, each cut to the cells' size; the edition gets the
// MSDE mark as a server's answer does.
FactTexts FactTextsFor(const SetupFacts& facts);

// The Setup key's path below HKEY_LOCAL_MACHINE for an instance ID.
std::string SetupKeyPath(const std::string& instanceId);
// The facts of the instance named in the current row's address, read in the
// registry view where its instance ID was found. Nothing is known for an
// instance without an ID, or when a key or value cannot be read; never
// throws for the registry's sake.
SetupFacts ReadSetupFacts(const std::string& address);

// Fills the current row's empty version cells from the registry facts and,
// when one was filled, appends the remark after all others. A failure to
// write the row escapes to the caller.
void FillFromRegistry(data::TDataSet& table);

} // namespace app
