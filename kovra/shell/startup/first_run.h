#pragma once

namespace kovra {

enum class FirstRun { Cancelled, CreatedCompany, JoinedHome };

// Sets up a workstation that has no home folder yet: makes one with a first company, or takes another workstation's.
// Unless it succeeds, nothing is left behind.
FirstRun SetUpWorkstation();

}  // namespace kovra
