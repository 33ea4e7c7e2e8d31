/*
 * Builds the job objects from a table of factory functions, one template instance per job class.
 * The order of the rows is the order of the returned list, and the caller owns the objects.
 */
#include "ToolJobs.h"

#include "CatalogJob.h"
#include "CheckJob.h"
#include "DumpJob.h"
#include "ExportJob.h"
#include "ImportJob.h"
#include "InfoJob.h"
#include "ListJob.h"
#include "RenderJob.h"
#include "ReportJob.h"
#include "RoundtripJob.h"

namespace {

template <typename Job>
std::unique_ptr<ToolJob> makeJob() {
  // Returning the base pointer gives the instances the one signature JobFactory requires.
  return std::make_unique<Job>();
}

// One row per job, in the order `orvex --help` lists them.
using JobFactory = std::unique_ptr<ToolJob> (*)();
const JobFactory kJobs[] = {
    makeJob<ImportJob>,  makeJob<ExportJob>, makeJob<ReportJob>,
    makeJob<CatalogJob>, makeJob<RenderJob>, makeJob<RoundtripJob>,
    makeJob<ListJob>,
    makeJob<DumpJob>,
    makeJob<InfoJob>,
    makeJob<CheckJob>,
};

}  // namespace

std::vector<std::unique_ptr<ToolJob>> ToolJobs::make() {
  std::vector<std::unique_ptr<ToolJob>> jobs;
  for (const JobFactory factory : kJobs) jobs.push_back(factory());
  return jobs;
}
