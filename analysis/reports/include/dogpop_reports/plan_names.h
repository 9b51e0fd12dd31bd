// The run library's plan, by the names the command's plan reports use: each
// named here, so every name stands for one type.
#pragma once

#include "dogpop_runs/plan_design.h"
#include "dogpop_runs/plan_run.h"

namespace dogpop_cli {

using dogpop_runs::CandidateDesign;
using dogpop_runs::DesignCosts;
using dogpop_runs::DesignSummary;
using dogpop_runs::PlanDesign;
using dogpop_runs::PlanQuantity;
using dogpop_runs::PlanReport;
using dogpop_runs::PlanTruths;
using dogpop_runs::QuantityOutcome;
using dogpop_runs::QuantitySummary;
using dogpop_runs::Recommendation;
using dogpop_runs::ReplicateOutcome;
using dogpop_runs::ReplicateStatus;
using dogpop_runs::candidate_designs;
using dogpop_runs::compounds_to_visit;
using dogpop_runs::compounds_to_visit_words;
using dogpop_runs::design_label;
using dogpop_runs::fit_simulated_zone;
using dogpop_runs::judge_designs;
using dogpop_runs::kCalibratedFitWork;
using dogpop_runs::kFewestDogsPerCompound;
using dogpop_runs::kMaxCompoundShares;
using dogpop_runs::kMaxPlanFits;
using dogpop_runs::kMaxReplicates;
using dogpop_runs::kMaxSeed;
using dogpop_runs::kProfileFitSeconds;
using dogpop_runs::kCoverageFloorPercent;
using dogpop_runs::kMinUsablePercent;
using dogpop_runs::kMinWidthsForRange;
using dogpop_runs::kPlanCoverageAll;
using dogpop_runs::kPlanQuantityCount;
using dogpop_runs::kPlanSdog;
using dogpop_runs::kPlanTdog;
using dogpop_runs::kPlanTotalDogs;
using dogpop_runs::kUsefulWidthPercent;
using dogpop_runs::plan_fit_settings;
using dogpop_runs::plan_quantity_name;
using dogpop_runs::plan_replicates;
using dogpop_runs::plan_report;
using dogpop_runs::plan_truths;
using dogpop_runs::precision_warnings;
using dogpop_runs::recommend;
using dogpop_runs::run_plan;
using dogpop_runs::run_replicate;
using dogpop_runs::settle_words;
using dogpop_runs::summarise_design;
using dogpop_runs::useful_width_percent;

}  // namespace dogpop_cli
