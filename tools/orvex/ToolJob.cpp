#include "ToolJob.h"

ToolJob::ToolJob(const char *jobName, const char *jobDescription)
    : name(jobName), description(jobDescription) {}

ToolJob::~ToolJob() = default;
