/*
 * Turns the Setup key of an instance ID into the three version texts of a result row.
 * ReadSetupFacts finds the ID through FindInstanceId, opens the Setup key in the registry view
 * where the ID was found, and reads the build (PatchLevel, else Version), the edition and the
 * service pack; each reader turns a registry error into an empty or absent value. FactTextsFor
 * builds a banner from the build's product year and the service-pack level. FillFromRegistry then
 * writes each text only into a cell that is still empty, so a server's answer is never
 * overwritten.
 */
#include "app/RegistryFacts.h"

#include "app/InstanceDiscovery.h"
#include "app/PortLookup.h"
#include "app/Remarks.h"
#include "app/ServerInterrogation.h"
#include "data/DataSet.h"
#include "platform/AnsiText.h"
#include "platform/Registry.h"

namespace app {

namespace {

// The leading decimal number of `text` from `at` on, moving `at` past it;
// none without a digit there or when it would not fit.
std::optional<std::uint32_t> LeadingNumber(const std::wstring& text, size_t& at) {
    // Summing in 64 bits lets the check below catch a value past UINT32_MAX before it can wrap;
    // "4294967296" passes the limit on its last digit and gives none.
    std::uint64_t value = 0;
    const size_t start = at;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        value = value * 10 + static_cast<std::uint64_t>(text[at] - L'0');
        if (value > UINT32_MAX) return std::nullopt;
    }
    // No digit was consumed, as with "" or ".5", so the result is none and at is left where it
    // started.
    if (at == start) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// The edition is cut both before and after MarkDesktopEdition in FactTextsFor, the same way a
// server's edition is stored, read back and then marked.
std::wstring Cut(std::wstring text) {
    if (text.size() > kVersionCellSize) text.resize(kVersionCellSize);
    return text;
}

// A REG_DWORD, or a REG_SZ of digits only; none for anything else.
std::optional<std::uint32_t> ReadServicePack(const platform::TRegistry& registry) {
    if (!registry.ValueExists(kServicePackValue)) return std::nullopt;
    // The DWORD form is tried first; a value of another type throws RegistryError, and the string
    // form is tried next.
    try {
        return registry.ReadDword(kServicePackValue);
    } catch (const platform::RegistryError&) {
    }
    try {
        const std::wstring text = platform::AnsiToWide(registry.ReadString(kServicePackValue));
        size_t at = 0;
        const auto number = LeadingNumber(text, at);
        // The whole string must be digits: "2" gives 2, "2a" stops with at at 1, and "" has no
        // digit, so both of those give none.
        if (number && at == text.size()) return number;
    } catch (const platform::RegistryError&) {
    }
    return std::nullopt;
}

// A string value, or empty when it is missing or of another type.
std::wstring ReadText(const platform::TRegistry& registry, const char* name) {
    if (!registry.ValueExists(name)) return {};
    try {
        return platform::AnsiToWide(registry.ReadString(name));
    } catch (const platform::RegistryError&) {
        return {};
    }
}

} // namespace

std::wstring ProductYear(const std::wstring& build) {
    size_t at = 0;
    const auto major = LeadingNumber(build, at);
    if (!major) return {};
    switch (*major) {
    case 9:
        return L"2005";
    case 10: {
        // 2008 R2 builds are 10.50 and, after its service packs, 10.52, 10.53.
        std::optional<std::uint32_t> minor;
        // A minor is read only when a dot follows the major: "10.50.6000" gives 50 and so 2008 R2,
        // while "10.0.1600" or a bare "10" gives 2008.
        if (at < build.size() && build[at] == L'.') minor = LeadingNumber(build, ++at);
        return minor && *minor >= 50 ? L"2008 R2" : L"2008";
    }
    case 11:
        return L"2012";
    case 12:
        return L"2014";
    case 13:
        return L"2016";
    case 14:
        return L"2017";
    case 15:
        return L"2019";
    case 16:
        return L"2022";
    case 17:
        return L"2025";
    default:
        return {};
    }
}

std::wstring ServicePackLevel(std::uint32_t servicePack) {
    return servicePack == 0 ? L"RTM" : L"SP" + std::to_wstring(servicePack);
}

FactTexts FactTextsFor(const SetupFacts& facts) {
    FactTexts texts;
    // Without a service pack the level stays empty, so neither the banner nor bdmc gets one.
    const std::wstring level = facts.servicePack ? ServicePackLevel(*facts.servicePack) : L"";
    if (!facts.build.empty()) {
        std::wstring banner = L"Microsoft SQL Server";
        const std::wstring year = ProductYear(facts.build);
        if (!year.empty()) banner += L" " + year;
        if (!level.empty()) banner += L" (" + level + L")";
        // A build of "15.0.2000.5" with service pack 0 gives "Microsoft SQL Server 2019 (RTM) -
        // 15.0.2000.5"; with no build, sjkglxt stays empty even when the edition and the level are
        // known.
        texts.sjkglxt = Cut(banner + L" - " + facts.build);
    }
    texts.bbmc = Cut(MarkDesktopEdition(Cut(facts.edition)));
    texts.bdmc = Cut(level);
    return texts;
}

std::string SetupKeyPath(const std::string& instanceId) {
    return std::string(kInstancesKey) + "\\" + instanceId + "\\Setup";
}

SetupFacts ReadSetupFacts(const std::string& address) {
    SetupFacts facts;
    const auto entry = FindInstanceId(InstanceName(address));
    if (!entry) return facts;
    platform::TRegistry registry(entry->view32 ? platform::kReadView32 : platform::kReadView64);
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKey(SetupKeyPath(entry->id), false)) return facts;
    facts.build = ReadText(registry, kPatchLevelValue);
    if (facts.build.empty()) facts.build = ReadText(registry, kVersionValue);
    facts.edition = ReadText(registry, kEditionValue);
    facts.servicePack = ReadServicePack(registry);
    return facts;
}

void FillFromRegistry(data::TDataSet& table) {
    const FactTexts texts =
        FactTextsFor(ReadSetupFacts(platform::WideToAnsi(table.FieldByName(L"fwq")->AsString())));
    bool filled = false;
    for (const auto& [field, text] :
         {std::pair{L"sjkglxt", &texts.sjkglxt}, std::pair{L"bbmc", &texts.bbmc},
          std::pair{L"bdmc", &texts.bdmc}}) {
        data::TField* cell = table.FieldByName(field);
        // Unknown texts and cells that already hold a value are skipped. Edit is called again for
        // each cell that is filled, and this relies on Edit doing nothing while the row is already
        // being edited.
        if (text->empty() || !cell->AsString().empty()) continue;
        table.Edit();
        cell->SetAsString(*text);
        filled = true;
    }
    // The remark posts the cells with it.
    if (filled) AppendRemark(table, kRemarkFromRegistry);
}

} // namespace app
