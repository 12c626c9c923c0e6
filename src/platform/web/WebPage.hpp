// What the web page gives the program besides the screen: a folder kept in the browser's
// storage between visits, and the runs one after another in the same page.
#pragma once

#include <string>
#include <vector>

namespace filmview {

/// Makes the folder at path and reads the files the browser's storage keeps for it into it;
/// from then on every file saved into it, renamed or removed there reaches the storage before
/// the call that did it returns (RealSystemCalls).
void MountStoredFolder(const std::string& path);

/// Once the next run has read its catalog (at its first picture), brings the files of seedDir
/// into the folder as the page brings in every file, and types "L", so that the catalog lists
/// them after the start-up film.
void FillFolderAfterStartUp(const std::string& seedDir);

/// Waits until the page asks for the next run and returns that run's arguments (a coefficient
/// file brought into the folder, or none).
std::vector<std::string> WaitForNextRun();

/// The arguments of the next run the page asked for while the last one went on, if any.
std::vector<std::string> PendingRunArguments();

}  // namespace filmview
