// A stand-in processor for the launch tests: it writes what it was given into
// "CHILD.LOG" in its working directory (its arguments, the directory, and the
// text of the file named by its first argument), then ends with exit code 0,
// or as "CHILD.END" in its working directory says: a number is the exit code,
// "signal N" ends it by signal N (a processor that failed or crashed).
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <climits>
#include <csignal>
#include <cstdlib>

int main(int argc, char** argv) {
  std::ofstream log("CHILD.LOG", std::ios::binary | std::ios::app);
  char cwd[PATH_MAX] = {};
  if (getcwd(cwd, sizeof cwd) == nullptr) cwd[0] = 0;
  log << "argc=" << argc << "\n";
  for (int i = 1; i < argc; ++i) log << "arg" << i << "=" << argv[i] << "\n";
  log << "cwd=" << cwd << "\n";
  if (argc > 1) {
    std::ifstream in(argv[1], std::ios::binary);
    if (in) {
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      log << "file<<" << text << ">>\n";
    } else {
      log << "file-missing\n";
    }
  }
  log.close();
  std::ifstream end("CHILD.END");
  std::string word;
  if (end >> word) {
    if (word == "signal") {
      int sig = 0;
      end >> sig;
      std::signal(sig, SIG_DFL);
      std::raise(sig);
    }
    return std::atoi(word.c_str());
  }
  return 0;
}
