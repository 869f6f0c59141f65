#pragma once
// Asks for a store review once: the review information is fetched a level ahead, and the flow
// is launched when the map of RequestLevel loads (unless "review_off" or the test-lab driver).
#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"

namespace Classes::Impl::SDK {

class StoreReview final : public Core::SingletonBehaviour<StoreReview> {
    RAILSHOT_TYPE(StoreReview, "Classes.Impl.SDK.StoreReview")

public:
    static constexpr const char* OffKey = "review_off";
    int RequestLevel = 2;

    /// Records the request, then launches the flow when the information is held.
    void Request();
    void FetchAndroidReviewInfo();
    bool HasAndroidReviewInfo() const { return hasReviewInfo; }
    static bool WasRequestedEarlier();

    static void DeclareTuning(Core::CVarDeclarations<StoreReview>& d) {
        d.Property("HasAndroidReviewInfo", &StoreReview::HasAndroidReviewInfo, &StoreReview::IgnoreValue)
            .Button("FetchAndroidReviewInfo", &StoreReview::FetchAndroidReviewInfo)
            .Button("Request", &StoreReview::Request);
    }

    void Visit(Engine::FieldVisitor& v) override { v("RequestLevel", RequestLevel); }
    void Awake() override;
    void OnDestroy() override;

private:
    void IgnoreValue(bool) {}
    void OnMapWasLoaded();
    bool hasReviewInfo = false;
};

}  // namespace Classes::Impl::SDK
