// Service states through the real service control manager: a service this
// test creates (it stays stopped), one that does not exist, and names no
// service can have.
#include "platform/ServiceStates.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ServiceControlManager;
using platform::ServiceHandle;
using platform::ServiceState;

// A service created for the test and deleted again at its end.
class CreatedService {
public:
    explicit CreatedService(const std::wstring& name) {
        manager_.reset(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
        if (!manager_) return;
        service_.reset(CreateServiceW(manager_.get(), name.c_str(), name.c_str(),
                                      SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
                                      SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
                                      L"C:\\windows\\system32\\sondrelk-none.exe", nullptr, nullptr,
                                      nullptr, nullptr, nullptr));
    }
    ~CreatedService() {
        if (service_) DeleteService(service_.get());
    }
    CreatedService(const CreatedService&) = delete;
    CreatedService& operator=(const CreatedService&) = delete;
    explicit operator bool() const { return static_cast<bool>(service_); }

private:
    ServiceHandle manager_;
    ServiceHandle service_;
};

TEST(ServiceStates, ACreatedServiceIsNotRunningAndAMissingOneIsMissing) {
    const std::wstring name = L"MSSQL$SONDRELK" + std::to_wstring(GetCurrentProcessId());
    ServiceControlManager states;
    EXPECT_EQ(states.State(name), ServiceState::ssMissing);
    {
        CreatedService created(name);
        ASSERT_TRUE(created) << "cannot create a service, error " << GetLastError();
        EXPECT_EQ(states.State(name), ServiceState::ssNotRunning);
        // Service names are not case-sensitive.
        std::wstring lower = name;
        for (wchar_t& c : lower)
            c = static_cast<wchar_t>(towlower(c));
        EXPECT_EQ(states.State(lower), ServiceState::ssNotRunning);
    }
    EXPECT_EQ(states.State(name), ServiceState::ssMissing) << "deleted again";
}

TEST(ServiceStates, NamesNoServiceCanHaveAreMissing) {
    ServiceControlManager states;
    EXPECT_EQ(states.State(L""), ServiceState::ssMissing);
    EXPECT_EQ(states.State(L"MSSQL$"), ServiceState::ssMissing);
    EXPECT_EQ(states.State(L"MSSQL$" + std::wstring(300, L'X')), ServiceState::ssMissing);
    EXPECT_EQ(states.State(L"MSSQL$A\\B"), ServiceState::ssMissing);
}

TEST(ServiceStates, ARunningServiceIsRunning) {
    // Wine's own service manager runs the plug and play service in every
    // prefix; on Windows the same name is a running service too.
    ServiceControlManager states;
    EXPECT_EQ(states.State(L"PlugPlay"), ServiceState::ssRunning);
}

} // namespace
