/*
 * Asks the local service control manager whether a named service is running. ServiceHandle objects
 * close the manager and service handles on every return path.
 */
#include "platform/ServiceStates.h"

namespace platform {

void ServiceHandle::reset(SC_HANDLE handle) {
    if (handle_) CloseServiceHandle(handle_);
    handle_ = handle;
}

ServiceState ServiceControlManager::State(const std::wstring& serviceName) {
    // An empty name would be refused anyway; no service can have it.
    if (serviceName.empty()) return ServiceState::ssMissing;
    const ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    // This failure does not depend on the name, so the state is unknown.
    if (!manager) return ServiceState::ssUnknown;
    const ServiceHandle service(
        OpenServiceW(manager.get(), serviceName.c_str(), SERVICE_QUERY_STATUS));
    if (!service) {
        const DWORD error = GetLastError();
        // Only a missing or malformed name counts as missing; access denied and any other error
        // stay unknown.
        return error == ERROR_SERVICE_DOES_NOT_EXIST || error == ERROR_INVALID_NAME
                   ? ServiceState::ssMissing
                   : ServiceState::ssUnknown;
    }
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(service.get(), &status)) return ServiceState::ssUnknown;
    // Start pending, stop pending and paused all read as not running.
    return status.dwCurrentState == SERVICE_RUNNING ? ServiceState::ssRunning
                                                    : ServiceState::ssNotRunning;
}

} // namespace platform
