// Zones per second per core of `dogpop plan` beside `dogpop fit`'s, in the
// same run on the same zones: the plan's simulated zones are also written as
// a survey file and fitted by `dogpop fit`, both with full intervals and the
// same number of jobs. The ratio shows what simulating and summarising cost
// on top of the fits.
//
//   dogpop_plan_throughput [REPLICATES [JOBS]]   (default 100 replicates of 12 designs, all cores)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "dogpop_analysis.h"
#include "cli/command_line.h"
#include "dogpop_runs/parallel_tasks.h"
#include "dogpop_run_setup/design_file.h"
#include "dogpop_reports/plan_names.h"

namespace {

// The example plan's population and designs.
const char* const kDesign =
    "[population]\nTDOG = 600\nSDOG = 100\nmarked_percent = 60\nCUM = 40\nCM = 30\nUOV = 60\n"
    "PSEEN = 50\n[design]\nstreet_surveys = [1, 2, 3, 5]\ncompound_survey_percent = [10, 20, 40]\n"
    "[simulation]\nseed = 1\nroaming = \"anew\"\n";

double seconds_of(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  const auto t0 = std::chrono::steady_clock::now();
  const int status = dogpop_cli::run_command_line(static_cast<int>(argv.size()), argv.data());
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (status != 0) std::printf("note: dogpop %s exited with status %d\n", args[1].c_str(), status);
  return s;
}

// Every zone the plan simulates, as rows of a survey file.
std::string survey_file_of_plan(const dogpop_cli::PlanDesign& plan, size_t* zones) {
  std::string text =
      "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,"
      "k1,m1,k2,m2,k3,m3,k4,m4,k5,m5\n";
  *zones = 0;
  for (const dogpop_cli::CandidateDesign& d : dogpop_cli::candidate_designs(plan)) {
    for (int r = 0; r < plan.replicates; ++r) {
      dogpop_zone z;
      dogpop_simulate_zone(&plan.population, d.street_surveys, d.compound_survey_percent,
                           plan.roaming, plan.seed, static_cast<uint64_t>(r), &z);
      std::string row = "z" + std::to_string(++*zones);
      for (int v : {z.marked_confined, z.marked_unconfined, z.smc, z.smucv, z.smucuv, z.sumc,
                    z.sumucv, z.sumucuv}) {
        row += "," + std::to_string(v);
      }
      for (int s = 0; s < DOGPOP_MAX_SURVEYS; ++s) {
        row += s < z.surveys ? "," + std::to_string(z.k[s]) + "," + std::to_string(z.m[s]) : ",,";
      }
      text += row + "\n";
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int replicates = argc > 1 ? std::atoi(argv[1]) : 100;
  const int jobs = argc > 2 ? std::atoi(argv[2]) : dogpop_runs::default_jobs();
  const std::string design = "/tmp/dogpop_plan_throughput.toml";
  const std::string survey = "/tmp/dogpop_plan_throughput.csv";
  const std::string output = "/tmp/dogpop_plan_throughput.out";
  std::ofstream(design, std::ios::binary) << kDesign;
  dogpop_cli::PlanDesign plan;
  if (const std::string problem = dogpop_cli::read_plan_design(kDesign, design, &plan);
      !problem.empty()) {
    std::printf("%s\n", problem.c_str());
    return 1;
  }
  plan.replicates = replicates;
  size_t zones = 0;
  std::ofstream(survey, std::ios::binary) << survey_file_of_plan(plan, &zones);

  const std::string jobs_text = std::to_string(jobs);
  const double fit_s = seconds_of({"dogpop", "fit", survey, "--json", "-o", output, "--jobs", jobs_text});
  const double plan_s = seconds_of({"dogpop", "plan", design, "--json", "-o", output, "--jobs",
                                    jobs_text, "--replicates", std::to_string(replicates)});
  const double fit_rate = zones / fit_s / jobs, plan_rate = zones / plan_s / jobs;
  std::printf("%zu zones (12 designs x %d replicates of the example plan), %d jobs\n", zones,
              replicates, jobs);
  std::printf("dogpop fit:  %8.1f zones/s per core  (%.2f s)\n", fit_rate, fit_s);
  std::printf("dogpop plan: %8.1f zones/s per core  (%.2f s)\n", plan_rate, plan_s);
  std::printf("RATIO plan / fit per-core throughput = %.3f (goal 1)\n", plan_rate / fit_rate);
  std::remove(design.c_str());
  std::remove(survey.c_str());
  std::remove(output.c_str());
  return 0;
}
