#pragma once
// The diary editor of a test's child: ID "abc" (or id), password "secret" and
// name "Anna", whose today is 22 December 2026, asking every question through the
// test's runner. Not yet set up: the test calls SetupWindow when it is ready.

#include <memory>

#include "app/diaryeditor.h"

inline constexpr TEntryDate kTestToday{2026, 22, 12};

inline std::unique_ptr<TDiaryEditor> MakeTestEditor(TProfile& settings, TModalRunner& runner,
                                                    const char* id = "abc") {
  auto e = std::make_unique<TDiaryEditor>(nullptr, settings, id, "secret", "Anna");
  e->SetRunner(&runner);
  e->SetClock([] { return kTestToday; });
  return e;
}
