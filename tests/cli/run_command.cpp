/*
 * Forks a child whose standard streams are three pipes, then feeds its input and drains both
 * outputs from one poll loop, so that neither process blocks on a full pipe while the other waits.
 * The child is reaped only after both outputs have ended.
 */
#include "run_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

extern char** environ;

namespace cli_test {

CommandResult RunCommand(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment,
                         const std::string& standard_input) {
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // Names are compared with their "=", so "PATH=x" gives way to "PATH=y" but not to "PATHEXT=y".
    for (const std::string& ours : environment)
      replaced |= entry.substr(0, entry.find('=') + 1) == ours.substr(0, ours.find('=') + 1);
    if (!replaced) env_strings.push_back(entry);
  }
  env_strings.insert(env_strings.end(), environment.begin(), environment.end());
  // These pointers borrow from arguments and env_strings, which must stay unchanged until execve.
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env_strings) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // Were in[1] left open here, the child would never see the end of its own input.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // While the parent holds out[1] or err[1], read cannot report the end and the loop would not
  // finish.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // Set after the fork, so the child does not inherit it; a child that exits without reading makes
  // write fail instead of killing this process.
  signal(SIGPIPE, SIG_IGN);
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  CommandResult result;
  std::size_t written = 0;
  int input = in[1];
  if (standard_input.empty()) {
    close(input);
    input = -1;
  }
  bool out_open = true, err_open = true;
  while (out_open || err_open) {
    // A closed stream is -1, which poll skips, leaving its revents 0.
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {input, POLLOUT, 0}};
    poll(fds, input >= 0 ? 3 : 2, -1);
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) continue;
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got <= 0) {
        (i == 0 ? out_open : err_open) = false;
        close(fds[i].fd);
        (i == 0 ? out[0] : err[0]) = -1;
      } else {
        (i == 0 ? result.standard_output : result.standard_error).append(buffer, got);
      }
    }
    if (input >= 0 && fds[2].revents != 0) {
      const ssize_t put =
          write(input, standard_input.data() + written, standard_input.size() - written);
      if (put > 0) written += static_cast<std::size_t>(put);
      if (put < 0 || written == standard_input.size()) {
        close(input);
        input = -1;
      }
    }
  }
  if (input >= 0) close(input);
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by signal 9 gives 137; a failed execve shows as 127.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace cli_test
