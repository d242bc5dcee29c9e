// SPDX-License-Identifier: MIT
#include "report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Takes an exercise; returns its text as printExercise writes it.
std::string textOf(const Exercise &exercise) {
  // The console writes to the descriptor beneath the stream, and both share one file offset. After
  // the flush that offset is the text's length; without the flush, buffered output would be
  // missing from it. The rewind then lets fread start at the first byte.
  FILE *file = tmpfile();
  auto console = std::make_unique<Console>();
  openConsole(*console, -1, fileno(file));
  printExercise(exercise, console->out);
  flushOutput(console->out);
  std::string text(static_cast<size_t>(lseek(fileno(file), 0, SEEK_CUR)), '\0');
  rewind(file);
  EXPECT_EQ(fread(text.data(), 1, text.size(), file), text.size());
  fclose(file);
  return text;
}

// A refused candidate fails the test but does not stop it, so the exercise is still returned.
Exercise accepted(Point3 a, Point3 b, int parts) {
  Exercise exercise;
  EXPECT_TRUE(evaluateCandidate({a, b, parts}, exercise));
  return exercise;
}

TEST(PrintExercise, WritesTheFirstDefaultExercise) {
  // The differences 3, 6 and 6 give length 9; a third of each is the step (1, 2, 2), of length 3.
  EXPECT_EQ(textOf(accepted({-5, -4, -3}, {-2, 2, 3}, 3)),
            "Die Strecke zwischen A(-5 | -4 | -3) und B(-2 | 2 | 3)\n"
            "wird in 3 gleiche Teile geteilt. Die Teilpunkte sind: \n"
            "P0(-5|-4|-3) P1(-4|-2|-1) P2(-3|0|1) P3(-2|2|3) \n"
            "Der Abstand zwischen A und B ist: 9\n"
            "Der Abstand zwischen den Teilpunkte betraegt:3\n");
}

TEST(PrintExercise, WritesLargeValuesAndZeroPlainly) {
  // A.x is the lowest 32-bit integer. The differences 4, 8 and 8 give length 12, in four parts of
  // 3.
  EXPECT_EQ(textOf(accepted({-2147483648, 0, 1000}, {-2147483644, 8, 1008}, 4)),
            "Die Strecke zwischen A(-2147483648 | 0 | 1000) und B(-2147483644 | 8 | 1008)\n"
            "wird in 4 gleiche Teile geteilt. Die Teilpunkte sind: \n"
            "P0(-2147483648|0|1000) P1(-2147483647|2|1002) P2(-2147483646|4|1004) "
            "P3(-2147483645|6|1006) P4(-2147483644|8|1008) \n"
            "Der Abstand zwischen A und B ist: 12\n"
            "Der Abstand zwischen den Teilpunkte betraegt:3\n");
}

TEST(PrintExercise, WritesAllOneHundredAndOnePoints) {
  // The differences 100, 200 and 200 give length 300, so a hundred parts are 3 long each.
  std::string text = textOf(accepted({-300, -290, -280}, {-200, -90, -80}, 100));
  EXPECT_NE(text.find("\nP0(-300|-290|-280) P1(-299|-288|-278) "), std::string::npos);
  EXPECT_NE(text.find(" P99(-201|-92|-82) P100(-200|-90|-80) \nDer Abstand zwischen A und B ist: "
                      "300\nDer Abstand zwischen den Teilpunkte betraegt:3\n"),
            std::string::npos);
  size_t points = 0;
  for (size_t at = text.find(") P"); at != std::string::npos; at = text.find(") P", at + 1))
    ++points;
  EXPECT_EQ(points, 100u); // 101 points, 100 of them after another one
}

// Values that no accepted exercise holds are still written as "%.0f" does.
TEST(PrintExercise, RoundsOtherValuesAsPrintfDoes) {
  Exercise e = accepted({-5, -4, -3}, {-2, 2, 3}, 3);
  // The fields are overwritten after acceptance to reach the printing alone. 2.5 is a tie and goes
  // to the even 2, negative zero keeps its sign, and 1e20 is too large for a 64-bit integer.
  e.distance = 2.5;
  e.partDistance = -0.0;
  e.a.x = 1e20;
  e.b.z = std::nan("");
  std::string text = textOf(e);
  char expected[512];
  // The expected text comes from snprintf because the spelling of a NaN depends on the C library.
  std::snprintf(expected, sizeof expected, "A(%.0f | -4 | -3) und B(-2 | 2 | %.0f)", 1e20,
                std::nan(""));
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  EXPECT_NE(text.find("B ist: 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("betraegt:-0\n"), std::string::npos) << text;
}

} // namespace
