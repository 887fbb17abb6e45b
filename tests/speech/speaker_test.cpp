/*
 * Runs a TSpeaker against a fake sound device whose playback position the test moves by hand.
 * Speak() renders and writes sound in the background; the test then raises heard_, and a poll
 * turns the words passed so far into WordReached signals and the end into Finished. The tests wait
 * on the device's counters and flags before they move the clock, because the writing runs on its
 * own time. One device serves all the tests, so init() has to put it back to its starting state.
 */
#include "speech/speaker.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>

#include "tests/support/fakesound.h"

class SpeakerTest : public QObject {
  Q_OBJECT

  TFakeSoundDevice device_;
  // A reference to the device's own counter: setting it moves the playback position that the
  // speaker sees.
  std::int64_t& heard_ = device_.heard;

  void Fake(TSpeaker& speaker) { device_.Attach(speaker); }

private slots:
  void init() {
    device_.present = true;
    device_.written = 0;
    device_.discarded = false;
    device_.drained = false;
    heard_ = 0;
  }

  void wordsAreReportedAsTheyAreHeard() {
    TSpeaker speaker;
    Fake(speaker);
    QSignalSpy words(&speaker, &TSpeaker::WordReached);
    QSignalSpy finished(&speaker, &TSpeaker::Finished);
    const std::string text = "One two three. Four five.";
    speaker.Speak(text, {});
    QTRY_VERIFY_WITH_TIMEOUT(device_.drained.load(), 5000);
    QCOMPARE(words.count(), 0);  // nothing heard yet

    // A tenth of a second of playback at a time: each word comes once, in order,
    // and only then is the reading over.
    std::vector<std::string> heardWords;
    const std::int64_t step = speech::SampleRate() / 10;
    while (finished.isEmpty() && heard_ < device_.written + step) {
      heard_ += step;
      speaker.Poll();
      // Each signal carries the start and length of the word in the spoken text, so cutting the
      // text there must give the word exactly.
      for (const QList<QVariant>& w : words)
        heardWords.push_back(text.substr(w[0].toLongLong(), w[1].toLongLong()));
      words.clear();
    }
    QCOMPARE(heardWords, (std::vector<std::string>{"One", "two", "three", "Four", "five"}));
    // All heard: the reading is over once its threads are done, at a poll.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
    QVERIFY(!speaker.IsSpeaking());
  }

  void stopEndsTheReadingAtOnce() {
    TSpeaker speaker;
    Fake(speaker);
    QSignalSpy words(&speaker, &TSpeaker::WordReached);
    QSignalSpy finished(&speaker, &TSpeaker::Finished);
    std::string page;
    // Two hundred sentences, so that plenty is left to render when Stop() comes just after the
    // first sound.
    for (int i = 0; i < 200; ++i) page += "The little dog ran round and round the garden. ";
    speaker.Speak(page, {});
    QTRY_VERIFY_WITH_TIMEOUT(device_.written > 0, 5000);
    speaker.Stop();
    QVERIFY(!speaker.IsSpeaking());
    QTRY_VERIFY_WITH_TIMEOUT(device_.discarded.load(), 5000);
    // Read after the device has discarded its sound, so that a later rise can only mean that
    // writing went on after the stop.
    const std::int64_t atStop = device_.written;
    heard_ = atStop;
    speaker.Poll();
    // Three times the polling interval gives a late word or end signal the chance to show itself.
    QTest::qWait(3 * TSpeaker::kPollMs);
    QCOMPARE(words.count(), 0);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(device_.written.load(), atStop);
    QVERIFY(!device_.drained.load());
  }

  void withoutASoundDeviceNothingIsSpoken() {
    device_.present = false;
    TSpeaker speaker;
    Fake(speaker);
    QSignalSpy failed(&speaker, &TSpeaker::Failed);
    QSignalSpy words(&speaker, &TSpeaker::WordReached);
    speaker.Speak("Hello there.", {});
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 5000);
    QCOMPARE(failed[0][0].value<TSpeaker::TFailure>(), TSpeaker::TFailure::NoSoundDevice);
    QVERIFY(!speaker.IsSpeaking());
    QCOMPARE(words.count(), 0);
    QCOMPARE(device_.written.load(), 0);
  }

  void aNewReadingReplacesTheOld() {
    TSpeaker speaker;
    Fake(speaker);
    QSignalSpy words(&speaker, &TSpeaker::WordReached);
    std::string first;
    for (int i = 0; i < 100; ++i) first += "Apple banana cherry. ";
    speaker.Speak(first, {});
    QTRY_VERIFY_WITH_TIMEOUT(device_.written > 0, 5000);
    const std::string second = "Zebra.";
    speaker.Speak(second, {});
    // Past the end of either reading, so a word left over from the first would be reported too and
    // the count would not be 1. The test calls no Poll() here, so the speaker must poll by itself
    // while the wait runs the event loop.
    heard_ = 1 << 30;
    QTRY_VERIFY_WITH_TIMEOUT(!speaker.IsSpeaking(), 5000);
    QCOMPARE(words.count(), 1);
    QCOMPARE(second.substr(words[0][0].toLongLong(), words[0][1].toLongLong()), "Zebra");
  }
};

QTEST_GUILESS_MAIN(SpeakerTest)
#include "speaker_test.moc"
