#pragma once
// The platform's in-app review flow: fetch the review information, then launch the flow with
// it. Both complete once with success or an error code.
#include <functional>
#include <memory>

namespace Classes::Impl::SDK {

class IReviewFlow {
public:
    virtual ~IReviewFlow() = default;
    /// `done(errorCode)`: 0 when the information was fetched.
    virtual void RequestReviewFlow(std::function<void(int errorCode)> done) = 0;
    virtual void LaunchReviewFlow(std::function<void(int errorCode)> done) = 0;

    static IReviewFlow& Current();
    /// Replaces the flow (tests, other platforms); null restores the house one.
    static void SetCurrent(std::shared_ptr<IReviewFlow> flow);
};

}  // namespace Classes::Impl::SDK
