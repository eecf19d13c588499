/*
 * Implements read-only registry access: RegKey closes the keys it owns, and TRegistry keeps one
 * open key below a root and reads its values through the ANSI calls. Each typed read first asks
 * for the value's type and size with QueryInfo and checks them. It then reads into a buffer of
 * that size with ReadData and checks the returned type again, since the value can change between
 * the two calls. OpenKey must succeed before any value can be read, and SetRootKey and CloseKey
 * drop the open key.
 */
#include "platform/Registry.h"

#include <initializer_list>

namespace platform {

namespace {

// Opening an empty path below a predefined key hands back that key itself;
// predefined keys are not ours to close.
bool IsRootKey(HKEY key) {
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                      HKEY_PERFORMANCE_DATA, HKEY_CURRENT_CONFIG, HKEY_DYN_DATA})
        if (key == root) return true;
    return false;
}

[[noreturn]] void InvalidType(const std::string& name) {
    throw RegistryError("Invalid data type for '" + name + "'");
}

} // namespace

void RegKey::reset(HKEY key) {
    // Root keys are matched by handle value, so a key that is the root itself is forgotten without
    // being closed.
    if (key_ && !IsRootKey(key_)) RegCloseKey(key_);
    key_ = key;
}

TRegistry::TRegistry(REGSAM access) : access_(access) {
    constexpr REGSAM kViews = KEY_WOW64_64KEY | KEY_WOW64_32KEY;
    // KEY_READ | KEY_WOW64_64KEY passes; KEY_ALL_ACCESS has bits outside KEY_READ and throws, and
    // so does asking for both views.
    if ((access & ~(KEY_READ | kViews)) != 0 || (access & kViews) == kViews)
        throw std::invalid_argument("TRegistry only reads, in one view");
}

void TRegistry::SetRootKey(HKEY root) {
    // Setting the same root again keeps the open key.
    if (root == root_) return;
    CloseKey();
    root_ = root;
}

bool TRegistry::OpenKey(const std::string& path, bool canCreate) {
    if (canCreate) throw std::invalid_argument("TRegistry never creates keys");
    // Closing first means a failed open leaves no key open and CurrentPath empty.
    CloseKey();
    // A leading backslash names the same key below the root.
    std::string relative = path;
    if (!relative.empty() && relative.front() == '\\') relative.erase(0, 1);
    HKEY key = nullptr;
    if (RegOpenKeyExA(root_, relative.c_str(), 0, access_, &key) != ERROR_SUCCESS) return false;
    current_.reset(key);
    // The path is kept as given, with any leading backslash.
    currentPath_ = path;
    return true;
}

void TRegistry::CloseKey() {
    current_.reset();
    currentPath_.clear();
}

bool TRegistry::QueryInfo(const std::string& name, DataInfo& info) const {
    if (!current_) return false;
    // With a null data pointer, the query returns only the type and the size in bytes.
    return RegQueryValueExA(current_.get(), name.c_str(), nullptr, &info.type, nullptr,
                            &info.size) == ERROR_SUCCESS;
}

TRegistry::DataInfo TRegistry::RequireInfo(const std::string& name) const {
    DataInfo info;
    if (!QueryInfo(name, info)) throw RegistryError("Cannot read value '" + name + "'");
    return info;
}

DWORD TRegistry::ReadData(const std::string& name, void* buffer, DWORD size, DWORD& type) const {
    // The value may have changed since its size was asked; a grown value is
    // refused by the registry (ERROR_MORE_DATA) rather than overrunning.
    DWORD read = size;
    if (RegQueryValueExA(current_.get(), name.c_str(), nullptr, &type, static_cast<BYTE*>(buffer),
                         &read) != ERROR_SUCCESS)
        throw RegistryError("Cannot read value '" + name + "'");
    return read;
}

bool TRegistry::ValueExists(const std::string& name) const {
    DataInfo info;
    return QueryInfo(name, info);
}

int TRegistry::GetDataSize(const std::string& name) const {
    DataInfo info;
    if (!QueryInfo(name, info)) return -1;
    return static_cast<int>(info.size);
}

int TRegistry::ReadBinaryData(const std::string& name, void* buffer, int bufferSize) const {
    const DataInfo info = RequireInfo(name);
    // The type is checked both before and after the read, since the value may have been replaced
    // in between.
    if (info.type == REG_SZ || info.type == REG_EXPAND_SZ || info.type == REG_DWORD)
        InvalidType(name);
    // A negative size throws rather than being cast to a huge DWORD.
    if (bufferSize < 0 || info.size > static_cast<DWORD>(bufferSize))
        throw RegistryError("Value '" + name + "' is larger than its buffer");
    DWORD type = REG_NONE;
    const DWORD read = ReadData(name, buffer, static_cast<DWORD>(bufferSize), type);
    if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_DWORD) InvalidType(name);
    return static_cast<int>(read);
}

std::string TRegistry::ReadString(const std::string& name) const {
    const DataInfo info = RequireInfo(name);
    // A zero-size value returns before its type is looked at.
    if (info.size == 0) return {};
    std::string text(info.size, '\0');
    DWORD type = REG_NONE;
    const DWORD read = ReadData(name, text.data(), info.size, type);
    if (type != REG_SZ && type != REG_EXPAND_SZ) InvalidType(name);
    text.resize(read);
    // Stored strings usually carry their NUL: "1433" stored as 5 bytes reads as 5 and is cut to 4
    // characters.
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

DWORD TRegistry::ReadDword(const std::string& name) const {
    const DataInfo info = RequireInfo(name);
    // The value must be REG_DWORD with exactly 4 bytes, and the read must return all 4 with the
    // type unchanged.
    if (info.type != REG_DWORD || info.size != sizeof(DWORD)) InvalidType(name);
    DWORD value = 0;
    DWORD type = REG_NONE;
    if (ReadData(name, &value, sizeof(value), type) != sizeof(value) || type != REG_DWORD)
        InvalidType(name);
    return value;
}

} // namespace platform
