// The service seam of a detection run: whether an instance's engine service
// runs, asked of the service control manager by the program and scripted by
// tests.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

namespace platform {

enum class ServiceState {
    ssUnknown,    // the manager could not be opened or asked
    ssMissing,    // no service of that name
    ssRunning,    // SERVICE_RUNNING
    ssNotRunning, // stopped, or starting, stopping, paused
};

class IServiceStates {
public:
    virtual ~IServiceStates() = default;
    // Never throws: what cannot be asked is ssUnknown.
    virtual ServiceState State(const std::wstring& serviceName) = 0;
};

// Owns a handle of the service control manager or of a service.
class ServiceHandle {
public:
    ServiceHandle() = default;
    explicit ServiceHandle(SC_HANDLE handle) : handle_(handle) {}
    ServiceHandle(const ServiceHandle&) = delete;
    ServiceHandle& operator=(const ServiceHandle&) = delete;
    ServiceHandle(ServiceHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)) {}
    ServiceHandle& operator=(ServiceHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    ~ServiceHandle() { reset(); }

    SC_HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset(SC_HANDLE handle = nullptr);

private:
    SC_HANDLE handle_ = nullptr;
};

// The local machine's service control manager, with the rights a standard
// user has: connect, and query a service's status.
class ServiceControlManager : public IServiceStates {
public:
    ServiceState State(const std::wstring& serviceName) override;
};

} // namespace platform
