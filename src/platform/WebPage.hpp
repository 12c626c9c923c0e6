// What the web page gives the program besides the screen: a folder kept in the browser's
// storage between visits, and the runs one after another in the same page.
#pragma once

#include <string>
#include <vector>

namespace filmview {

/// Mounts the browser's stored folder at path (created if need be) and reads its files back.
void MountStoredFolder(const std::string& path);

/// Once the next run has read its catalog (at its first picture), copies the files of seedDir
/// into the folder and types "L", so that the catalog lists them after the start-up film.
void FillFolderAfterStartUp(const std::string& seedDir);

/// Writes the folder's files into the browser's storage; the page also does so every few
/// seconds while a run goes on.
void StoreFolder();

/// Waits until the page asks for the next run and returns that run's arguments (a coefficient
/// file brought into the folder, or none).
std::vector<std::string> WaitForNextRun();

/// The arguments of a run the page asked for while the last run was ending, if any.
std::vector<std::string> PendingRunArguments();

}  // namespace filmview
