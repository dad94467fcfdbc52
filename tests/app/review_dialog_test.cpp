// The review stand-in's dialog, as a window shows it: it appears while a
// launched flow waits and either button ends the flow.
#include "app/review_dialog.h"

#include <gtest/gtest.h>

#include "engine/sdk/review.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"

using namespace rf;

namespace {

// Gives the first button whose object carries the name, or nullptr when none does, so the test
// asserts the result before it clicks.
Button* Find(GameObject& root, const std::string& name) {
  for (Button* b : root.GetComponentsInChildren<Button>(true))
    if (b->gameObject().name == name) return b;
  return nullptr;
}

TEST(ReviewDialog, ShowsWhileALaunchedFlowWaitsAndEitherButtonEndsIt) {
  for (const char* answer : {"Submit", "Cancel"}) {
    SCOPED_TRACE(answer);
    // Each answer gets its own engine, dialog and manager, so the flow ended by Submit cannot make
    // the Cancel pass succeed.
    Engine e;
    app::ReviewDialog& dialog = app::ShowReviewDialog(e);
    GameObject& shown = *dialog.dialog;
    sdk::ReviewManager manager;
    auto request = manager.RequestReviewFlow();
    for (int i = 0; i < 30; ++i) e.RunFrame(1.0 / 60);
    ASSERT_TRUE(request->info);
    EXPECT_FALSE(shown.activeSelf()) << "nothing shows for a request";

    auto launch = manager.LaunchReviewFlow(*request->info);
    // 300 frames at 1/60 s are five seconds of game time, in which the launch must not finish by
    // itself.
    for (int i = 0; i < 300; ++i) e.RunFrame(1.0 / 60);
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_FALSE(launch->isDone) << "it waits for the person";
    bool titled = false;
    for (Text* t : shown.GetComponentsInChildren<Text>())
      titled = titled || t->text == "Rate ragfling on the store";
    EXPECT_TRUE(titled);

    Button* button = Find(shown, answer);
    ASSERT_TRUE(button);
    button->Click();
    // The click alone has to finish the launch, before another frame runs; the dialog is checked
    // for hiding only after one more frame.
    EXPECT_TRUE(launch->isDone);
    EXPECT_EQ(launch->error, sdk::ReviewErrorCode::NoError);
    e.RunFrame(1.0 / 60);
    EXPECT_FALSE(shown.activeSelf());
  }
}

}  // namespace
