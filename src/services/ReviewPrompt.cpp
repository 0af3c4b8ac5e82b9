/*
 * Joins two events into one store request. A reported victory on a high enough level arms the
 * prompt, and the star display's signal that a popup may show then spends it. Init subscribes to
 * both and Finish releases them, while requireRate carries the store's two-step flow across
 * frames.
 */
#include "services/ReviewPrompt.h"

#include <memory>

#include "core/GameCore.h"
#include "persistence/SaveLoadManager.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/services/StoreReview.h"
#include "results/VictoryReporter.h"
#include "ui/ThreeStarDisplay.h"

void ReviewPrompt::Init() {
    if (!_reporter)
        if (const ::GameCore* hub = GameCore.Get()) _reporter = hub->VictoryReporter;
    // The listened copies record which objects were subscribed to, so Finish unsubscribes from
    // those same two even if the authored fields change later.
    _listenedReporter = _reporter;
    _listenedDisplay = _starDisplay;
    if (::VictoryReporter* r = _listenedReporter.Get())
        r->ReportVictory.Subscribe(this, &ReviewPrompt::HandleWin);
    if (::ThreeStarDisplay* d = _listenedDisplay.Get())
        d->SafeToShowPopup.Subscribe(this, &ReviewPrompt::RequestReviewFromPlayer);
}

void ReviewPrompt::Finish() {
    if (::VictoryReporter* r = _listenedReporter.Get())
        r->ReportVictory.Unsubscribe(this, &ReviewPrompt::HandleWin);
    if (::ThreeStarDisplay* d = _listenedDisplay.Get())
        d->SafeToShowPopup.Unsubscribe(this, &ReviewPrompt::RequestReviewFromPlayer);
    _listenedReporter = nullptr;
    _listenedDisplay = nullptr;
}

void ReviewPrompt::HandleWin(const VictoryReport& report) {
    // Once armed the prompt stays armed, so a later win on a lower level does not cancel it.
    if (report.Level >= FirstLevelWorthAsking) _readyToPrompt = true;
}

void ReviewPrompt::RequestReviewFromPlayer() {
    using BrassOwl::SaveLoad::SaveLoadManager;
    if (_alreadyRequestedReview || !_readyToPrompt) return;
    const int count = SaveLoadManager::GetAndroidPromptCount();
    tw::Log::Info(tw::Format("Using one of: {0} prompts left", MaxPrompts - count));
    // With MaxPrompts at 3, stored counts 0, 1 and 2 go on and 3 stops here. A count of 2 logs one
    // prompt left and is then stored as 3.
    if (count > MaxPrompts - 1) return;
    tw::Log::Info("***Prompting review on android");
    StartCoroutine(requireRate());
    // The flag and the count are set without waiting for the store's reply, so a failed request
    // also uses up a prompt.
    _alreadyRequestedReview = true;
    SaveLoadManager::SetAndroidPromptCount(count + 1);
}

// Asks the store for a token, waits for it, then launches the review with that token and waits for
// the launch to report back. A missing store or an error ends it early without a retry.
tw::Routine ReviewPrompt::requireRate() {
    tw::StoreReview* store = tw::StoreReview::Current();
    if (!store) co_return;
    // Shared with the callbacks, which may outlive this sequence when its owner goes first.
    struct Answer {
        bool done = false;
        bool failed = false;
        tw::ReviewToken token;
    };
    auto request = std::make_shared<Answer>();
    store->RequestReviewFlow([request](tw::ReviewToken token, std::string error) {
        request->done = true;
        request->failed = !error.empty();
        request->token = token;
    });
    // The waits capture plain pointers: GCC 12 may destroy a co_await operand's captures twice, which a
    // shared pointer's count does not survive. The frame's own shared pointers keep both alive.
    const Answer* answer = request.get();
    co_await tw::Until{[answer] { return answer->done; }};
    if (request->failed) co_return;
    // Fetched again because the wait may have spanned many frames and the earlier pointer may no
    // longer be valid.
    store = tw::StoreReview::Current();
    if (!store) co_return;
    auto launch = std::make_shared<bool>(false);
    store->LaunchReviewFlow(request->token, [launch] { *launch = true; });
    const bool* launched = launch.get();
    co_await tw::Until{[launched] { return *launched; }};
}

void ReviewPrompt::Reflect(tw::TypeBuilder<ReviewPrompt>& type) {
    type.Base<CoreObject>()
        .Field("_reporter", &ReviewPrompt::_reporter)
        .Field("_starDisplay", &ReviewPrompt::_starDisplay);
}

TW_REGISTER_COMPONENT(ReviewPrompt)
