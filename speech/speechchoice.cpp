/*
 * Moves a child's read-aloud settings between the profile section named by id and TSpeechChoice,
 * and turns such a choice into engine options. The language is not stored with the choice:
 * OptionsFor asks the desktop's locale for it whenever options are built.
 */
#include "speech/speechchoice.h"

#include <QLocale>

#include "platform/profile.h"

namespace speech {

TSpeechChoice ReadSpeechChoice(const TProfile& settings, std::string_view id) {
  TSpeechChoice c;
  const std::string speed = settings.GetString(id, kKeySpeed, kSpeedNormal);
  // Capitals do not matter, so "SLOW" is slow too; other text, such as "Slower", reads as normal
  // speed.
  c.slow = speed.size() == kSpeedSlow.size() &&
           QString::fromStdString(speed).compare(QString::fromUtf8(kSpeedSlow), Qt::CaseInsensitive) == 0;
  c.voice = settings.GetString(id, kKeyVoice, "");
  c.speakSuggestions = settings.GetInt(id, kKeySpeakSuggestions, 1) != 0;
  return c;
}

bool WriteSpeechChoice(TProfile& settings, std::string_view id, const TSpeechChoice& choice) {
  return settings.WriteStrings(id, {{kKeySpeed, choice.slow ? kSpeedSlow : kSpeedNormal},
                                    {kKeyVoice, choice.voice},
                                    {kKeySpeakSuggestions, choice.speakSuggestions ? "1" : "0"}});
}

std::string SystemLanguage() { return LanguageOfLocale(QLocale::system().name().toStdString()); }

TSpeechOptions OptionsFor(const TSpeechChoice& choice) {
  TSpeechOptions o;
  o.slow = choice.slow;
  o.voice = choice.voice;
  o.language = SystemLanguage();
  return o;
}

}  // namespace speech
