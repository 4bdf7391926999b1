// SPDX-License-Identifier: MIT
// The accessibility bus the toolkit's bridge may wait for: one whose launcher answers.
#pragma once

class QDBusConnection;

namespace rt::detail {

// How long the launcher of the accessibility bus is given to answer before the program
// goes on without it. A launcher at work answers in milliseconds.
constexpr int launcherAnswerMilliseconds = 1000;

// Before the first widget: where `sessionBus` has a launcher of the accessibility bus
// that does not answer within `answerMilliseconds`, points the toolkit's bridge at no
// accessibility bus (AT_SPI_BUS_ADDRESS), so that it does not wait for that launcher.
// Starts no launcher.
void skipAnAccessibilityLauncherThatDoesNotAnswer(
    const QDBusConnection& sessionBus, int answerMilliseconds = launcherAnswerMilliseconds);

} // namespace rt::detail
