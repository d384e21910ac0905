// The singleton holder: installing, replacing and removing the instance.
#include "Common/Foundation/MQAbstractSingleton.h"

#include <gtest/gtest.h>

namespace {

class Service : public MQAbstractSingleton<Service> {
public:
    explicit Service(int* deletions) : mDeletions(deletions) {}
    ~Service() override { ++*mDeletions; }

private:
    int* mDeletions;
};

TEST(MQAbstractSingletonTest, InstanceLifecycle)
{
    int deletions = 0;
    EXPECT_EQ(Service::GetInstance(), nullptr);

    auto first = std::make_unique<Service>(&deletions);
    Service* firstAddress = first.get();
    Service::SetInstance(std::move(first));
    EXPECT_EQ(Service::GetInstance(), firstAddress);

    // Replacing deletes the one replaced.
    Service::SetInstance(std::make_unique<Service>(&deletions));
    EXPECT_EQ(deletions, 1);
    EXPECT_NE(Service::GetInstance(), nullptr);

    std::unique_ptr<Service> taken = Service::TakeInstance();
    EXPECT_EQ(Service::GetInstance(), nullptr);
    EXPECT_EQ(deletions, 1);

    // An installed instance deleted by someone else does not stay installed.
    Service* raw = taken.get();
    Service::SetInstance(std::move(taken));
    delete raw;
    EXPECT_EQ(Service::GetInstance(), nullptr);
    EXPECT_EQ(deletions, 2);

    Service::SetInstance(std::make_unique<Service>(&deletions));
    Service::DeleteInstance();
    EXPECT_EQ(Service::GetInstance(), nullptr);
    EXPECT_EQ(deletions, 3);
}

} // namespace
