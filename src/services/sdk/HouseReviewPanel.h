#pragma once
// The house review flow: a panel of the scene that asks for a rating and keeps the answer in
// the store under "HouseSdk.ReviewAnswer" (the stars given, 0 for "not now"). The remote value
// "house_review_fetch" = "fail" makes fetching the review information fail with error code 1.
#include <functional>

#include "engine/Component.h"
#include "services/sdk/ReviewFlow.h"

namespace Classes::Impl::SDK {

class HouseReviewPanel final : public Engine::Component {
    RAILSHOT_TYPE(HouseReviewPanel, "Classes.Impl.SDK.HouseReviewPanel")

public:
    static constexpr const char* AnswerKey = "HouseSdk.ReviewAnswer";

    Engine::Ref<Engine::GameObject> Root;

    static HouseReviewPanel* Current();
    void Open(std::function<void()> closed);
    bool IsOpen() const { return static_cast<bool>(onClosed); }
    void OnRateClick() { Close(5); }
    void OnLaterClick() { Close(0); }

    void Visit(Engine::FieldVisitor& v) override { v("Root", Root); }
    bool InvokeMethod(std::string_view method) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void Close(int stars);
    std::function<void()> onClosed;
};

class HouseReviewFlow final : public IReviewFlow {
public:
    static constexpr const char* FetchKey = "house_review_fetch";
    void RequestReviewFlow(std::function<void(int)> done) override;
    void LaunchReviewFlow(std::function<void(int)> done) override;
};

}  // namespace Classes::Impl::SDK
