#pragma once
// Where a headless run finds its pictures and keeps its store.

#include <optional>
#include <string>

namespace cli {

// The placeholder pack: beside the executable, else in the installed data folder.
std::string defaultAssetDir();
// One line naming the problem when `dir` cannot serve as the asset folder.
std::optional<std::string> assetDirProblem(const std::string& dir);
// One line naming the problem when the store cannot live at `path`.
std::optional<std::string> storePathProblem(const std::string& path);

// A fresh store file in a private temporary folder, removed with this object, or when the
// process is ended by a signal (TERM, INT, HUP, PIPE, QUIT, USR1, USR2, ALRM). The file does not
// exist yet, so a run on it is a first launch. One at a time.
// Removes the live TempStore's folder at once, with async-signal-safe calls only: for a signal
// handler that ends the process itself.
void removeTempStoreNow();

class TempStore {
  public:
    TempStore();  // throws std::runtime_error when no temporary folder can be made
    ~TempStore();
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string dir_;
    std::string path_;
};

}  // namespace cli
