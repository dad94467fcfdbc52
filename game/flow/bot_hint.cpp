/*
 * Checks a hint's authored values and exposes its fields by name; no behaviour runs here.
 */
#include "game/flow/bot_hint.h"

#include <cmath>

#include "engine/reflect/register.h"

using namespace rf;

void BotHint::CheckContent(std::vector<ContentProblem>& out) const {
  if (!target && !tap) out.push_back({"", "neither a target nor a tap: the hint changes nothing"});
  // Written as a negated range so that NaN, which fails both comparisons, is reported too.
  if (!(holdSeconds >= 0 && holdSeconds <= 30))
    out.push_back({"holdSeconds", "should be between 0 and 30 s"});
}

RF_COMPONENT(BotHint, Behaviour) {
  t.field("target", &BotHint::target);
  t.field("tap", &BotHint::tap);
  t.field("holdSeconds", &BotHint::holdSeconds);
  t.field("alternate", &BotHint::alternate);
}
