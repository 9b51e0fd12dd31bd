// A fit run as a host calls it: zones handed over in input order on the
// caller's thread, each the very result dogpop_analyse_zone gives, for any
// number of jobs; a run refused whole before anything is fitted; a run the
// host ends; and the ordered runner beneath, whose window bounds what waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "dogpop_analysis.h"
#include "dogpop_runs/parallel_tasks.h"

namespace {

// Zones of several kinds: two to five street surveys, none, small counts.
std::vector<dogpop_zone> some_zones() {
  std::vector<dogpop_zone> zones;
  const dogpop_zone base = {88, 143, 27, 23, 26, 14, 27, 22, 5,
                            {64, 50, 57, 43, 66}, {28, 29, 42, 30, 35}};
  for (int i = 0; i < 10; ++i) {
    dogpop_zone z = base;
    z.surveys = 1 + i % 5;
    z.smc += i;
    z.k[0] += 3 * i;
    zones.push_back(z);
  }
  dogpop_zone no_streets = base;
  no_streets.surveys = 0;
  zones.push_back(no_streets);
  return zones;
}

struct Handed {
  std::thread::id caller = std::this_thread::get_id();
  bool on_caller = true;
  std::vector<size_t> order;
  std::vector<dogpop_result> results;
  std::vector<std::string> problems;
  size_t end_after = 0;  // 0: never end the run
};

int keep(void* context, size_t index, const dogpop_result* result, const dogpop_problems* problems) {
  Handed& h = *static_cast<Handed*>(context);
  h.on_caller = h.on_caller && std::this_thread::get_id() == h.caller;
  h.order.push_back(index);
  if (result) h.results.push_back(*result);
  if (problems) h.problems.push_back(problems->problem[0].field);
  return h.end_after != 0 && h.order.size() >= h.end_after;
}

TEST(FitRun, HandsOverEachZonesOwnResultInInputOrderForAnyJobs) {
  const std::vector<dogpop_zone> zones = some_zones();
  dogpop_settings plain, corrected;
  dogpop_default_settings(&plain);
  // Corrections for lost marks change the zone the fit is set up for.
  corrected = plain;
  corrected.mark_retention = 85;
  corrected.marked_sighting_ratio = 1.2;
  for (const dogpop_settings& settings : {plain, corrected}) {
    std::vector<dogpop_result> alone(zones.size());
    for (size_t i = 0; i < zones.size(); ++i) {
      ASSERT_EQ(dogpop_analyse_zone(&zones[i], &settings, &alone[i], nullptr), 0);
    }
    for (int jobs : {1, 3, 8}) {
      Handed h;
      dogpop_run_options options{};
      options.jobs = jobs;
      std::atomic<size_t> progressed{0};
      options.progress_context = &progressed;
      options.progress = [](void* c, size_t, size_t) { ++*static_cast<std::atomic<size_t>*>(c); };
      EXPECT_EQ(dogpop_fit_zones(zones.data(), zones.size(), &settings, &options, keep, &h, nullptr),
                DOGPOP_RUN_DONE);
      EXPECT_TRUE(h.on_caller);
      EXPECT_EQ(progressed.load(), zones.size());
      ASSERT_EQ(h.results.size(), zones.size()) << jobs;
      for (size_t i = 0; i < zones.size(); ++i) {
        EXPECT_EQ(h.order[i], i);
        EXPECT_EQ(std::memcmp(&h.results[i], &alone[i], sizeof(dogpop_result)), 0) << jobs << " " << i;
      }
    }
  }
}

TEST(FitRun, ASurveyFilesZonesAreTheFilesInItsOrder) {
  const std::string text =
      "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2\n"
      "north,20,30,20,18,12,45,63,42,51,8,52,10\n"
      "south,88,143,27,23,26,14,27,22,64,28,50,29\n";
  dogpop_survey_file* file = dogpop_read_survey_text(text.data(), text.size(), "two.csv");
  dogpop_settings settings;
  dogpop_default_settings(&settings);
  settings.intervals = DOGPOP_NO_INTERVALS;
  Handed h;
  EXPECT_EQ(dogpop_fit_survey_file(file, &settings, nullptr, keep, &h, nullptr), DOGPOP_RUN_DONE);
  ASSERT_EQ(h.results.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    dogpop_survey_zone z;
    dogpop_survey_zone_at(file, i, &z);
    dogpop_result alone;
    ASSERT_EQ(dogpop_analyse_zone(&z.counts, &settings, &alone, nullptr), 0);
    EXPECT_EQ(std::memcmp(&h.results[i], &alone, sizeof alone), 0) << i;
  }
  dogpop_survey_file_free(file);
}

// A file read on demand keeps no zone: the run reads them again, leaving out
// the row of totals as the first reading did, and hands each over with the
// zone it is, as the file read whole gives them; a file changed since it
// was read is refused, never fitted as it now reads.
TEST(FitRun, AFileReadOnDemandGivesItsZonesInsideTheRun) {
  const std::string text =
      "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2\n"
      "north,20,30,20,18,12,45,63,42,51,8,52,10\n"
      "TOTAL,108,173,47,41,38,59,90,64,,,,\n"
      "south,88,143,27,23,26,14,27,22,64,28,50,29\n";
  const std::string path = ::testing::TempDir() + "on_demand.csv";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
  dogpop_survey_file* whole = dogpop_read_survey_file(path.c_str());
  dogpop_survey_file* file = dogpop_read_survey_file_with(path.c_str(), DOGPOP_SURVEY_ZONES_ON_DEMAND);
  ASSERT_EQ(dogpop_survey_zone_count(file), 2u);
  EXPECT_STREQ(dogpop_survey_notes(file), dogpop_survey_notes(whole));
  dogpop_survey_zone z;
  EXPECT_EQ(dogpop_survey_zone_at(file, 0, &z), 1);  // outside a run: none kept
  dogpop_settings settings;
  dogpop_default_settings(&settings);
  settings.intervals = DOGPOP_NO_INTERVALS;
  struct Seen {
    const dogpop_survey_file* file;
    std::vector<std::string> names;
    std::vector<int64_t> lines;
    std::vector<dogpop_result> results;
  };
  auto each = [](void* context, size_t index, const dogpop_result* result,
                 const dogpop_problems*) -> int {
    Seen& s = *static_cast<Seen*>(context);
    dogpop_survey_zone zone;
    if (dogpop_survey_zone_at(s.file, index, &zone) != 0) return 1;
    s.names.emplace_back(zone.name, zone.name_size);
    s.lines.push_back(zone.line);
    s.results.push_back(*result);
    return 0;
  };
  for (int jobs : {1, 3}) {
    dogpop_run_options options{};
    options.jobs = jobs;
    Seen seen{file, {}, {}, {}}, kept{whole, {}, {}, {}};
    EXPECT_EQ(dogpop_fit_survey_file(file, &settings, &options, each, &seen, nullptr), DOGPOP_RUN_DONE);
    EXPECT_EQ(dogpop_fit_survey_file(whole, &settings, &options, each, &kept, nullptr), DOGPOP_RUN_DONE);
    EXPECT_EQ(seen.names, (std::vector<std::string>{"north", "south"}));
    EXPECT_EQ(seen.lines, (std::vector<int64_t>{2, 4}));
    ASSERT_EQ(seen.results.size(), kept.results.size());
    for (size_t i = 0; i < kept.results.size(); ++i) {
      EXPECT_EQ(std::memcmp(&seen.results[i], &kept.results[i], sizeof(dogpop_result)), 0) << i;
    }
  }
  out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv\n", out);
  std::fclose(out);
  Handed none;
  dogpop_problems problems;
  EXPECT_EQ(dogpop_fit_survey_file(file, &settings, nullptr, keep, &none, &problems),
            DOGPOP_RUN_REFUSED);
  EXPECT_TRUE(none.order.empty());
  ASSERT_EQ(problems.count, 1);
  EXPECT_EQ(std::string(problems.problem[0].message),
            path + ": the file changed while it was read: read it again");
  dogpop_survey_file_free(file);
  dogpop_survey_file_free(whole);
}

TEST(FitRun, IsRefusedWholeBeforeAnyFit) {
  std::vector<dogpop_zone> zones = some_zones();
  dogpop_settings settings;
  dogpop_default_settings(&settings);
  // Settings refused: no zone handed over, the problems said.
  dogpop_settings bad = settings;
  bad.level = 2;
  Handed none;
  dogpop_problems problems;
  EXPECT_EQ(dogpop_fit_zones(zones.data(), zones.size(), &bad, nullptr, keep, &none, &problems),
            DOGPOP_RUN_REFUSED);
  EXPECT_TRUE(none.order.empty());
  ASSERT_EQ(problems.count, 1);
  EXPECT_STREQ(problems.problem[0].field, "level");
  // Zones refused (a count below zero; more marked dogs seen on the street
  // than are unconfined): each said, in order, and nothing fitted.
  zones[2].smc = -1;
  zones[7].m[0] = zones[7].marked_unconfined + 1;
  Handed refused;
  EXPECT_EQ(dogpop_fit_zones(zones.data(), zones.size(), &settings, nullptr, keep, &refused, nullptr),
            DOGPOP_RUN_REFUSED);
  EXPECT_TRUE(refused.results.empty());
  EXPECT_EQ(refused.order, (std::vector<size_t>{2, 7}));
}

TEST(FitRun, EndsWhenTheHostSaysSo) {
  const std::vector<dogpop_zone> zones = some_zones();
  dogpop_settings settings;
  dogpop_default_settings(&settings);
  Handed h;
  h.end_after = 3;
  dogpop_run_options options{};
  options.jobs = 4;
  EXPECT_EQ(dogpop_fit_zones(zones.data(), zones.size(), &settings, &options, keep, &h, nullptr),
            DOGPOP_RUN_STOPPED);
  EXPECT_EQ(h.order, (std::vector<size_t>{0, 1, 2}));
  const volatile int stop = 1;
  options.stop = &stop;
  Handed stopped;
  EXPECT_EQ(dogpop_fit_zones(zones.data(), zones.size(), &settings, &options, keep, &stopped, nullptr),
            DOGPOP_RUN_STOPPED);
  EXPECT_TRUE(stopped.results.empty());
}

// Slow deliveries with fast tasks: the tasks run ahead only as far as the
// window lets them, and every index comes out once, in order.
TEST(RunInOrder, TasksRunAheadOfDeliveryNoFurtherThanTheWindow) {
  for (const auto& [count, jobs, window] : {std::tuple<size_t, int, size_t>{200, 4, 8},
                                           {50, 1, 1}, {7, 8, 2}, {1, 3, 16}}) {
    std::mutex m;
    size_t started = 0, delivered = 0, most_ahead = 0;
    std::vector<size_t> order, slot_of(count);
    dogpop_runs::run_in_order(
        count, jobs, window,
        [&](size_t i, size_t slot) {
          std::lock_guard<std::mutex> lock(m);
          ++started;
          most_ahead = std::max(most_ahead, started - delivered);
          slot_of[i] = slot;
        },
        [&](size_t i, size_t slot) {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          std::lock_guard<std::mutex> lock(m);
          EXPECT_EQ(slot, slot_of[i]);
          order.push_back(i);
          ++delivered;
          return true;
        });
    ASSERT_EQ(order.size(), count);
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(order[i], i);
    EXPECT_LE(most_ahead, std::max(window, static_cast<size_t>(std::min<size_t>(jobs, count))))
        << count << " " << jobs << " " << window;
  }
}

}  // namespace
