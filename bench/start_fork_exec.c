/* The least an empty run of the programs must do: start, fork, exec /bin/true (the editor's
 * command interpreter) and wait for it. empty_run.sh times the programs' empty runs against it. */
#include <sys/wait.h>
#include <unistd.h>

int main(void) {
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/true", "true", (char*)0);
    _exit(127);
  }
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  return 0;
}
