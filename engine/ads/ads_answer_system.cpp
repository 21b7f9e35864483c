/*
 * Looks up the current advertising service whenever input is processed and delivers its due
 * answers.
 */
#include "engine/ads/ads_answer_system.h"

#include "engine/ads/ads_service.h"

namespace eng {

void AdsAnswerSystem::processInput(Scene&) { adsService().deliverAnswers(); }

} // namespace eng
