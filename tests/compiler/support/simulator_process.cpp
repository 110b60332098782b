/*
 * Runs the h8run simulator either through one long-lived Python server, reached over a Unix socket
 * pair, or as a separate process per program whose standard streams are redirected to files in a
 * temporary folder. RunSimulator keeps one static SimulatorServer for the last tool path and
 * replaces it when the tool changes. Requests and replies are framed alike: a count line, then
 * each item as a length line followed by its bytes. A server that fails any exchange closes its
 * socket and reaps its child, and later calls for the same tool then fall back to
 * RunSimulatorProcess.
 */
#include "simulator_process.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "compile_helper.h"

extern char** environ;

namespace {

// h8run's own choice: the system interpreter when there is one, since a
// version manager's shim on PATH can cost seconds at every start.
std::string PythonInterpreter()
{
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

// Retries waitpid when a signal interrupts it; gives the exit code, or -1 when waitpid fails or
// the child did not exit normally (for example, it was killed by a signal).
int WaitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) == -1)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The connection to h8run_server.py.  A short write or read means that the
// server has gone; it is then not asked again.
class SimulatorServer {
public:
    explicit SimulatorServer(const std::string& tool) : tool_(tool) { Start(); }
    ~SimulatorServer() { Stop(); }
    SimulatorServer(const SimulatorServer&) = delete;
    SimulatorServer& operator=(const SimulatorServer&) = delete;

    const std::string& Tool() const { return tool_; }
    bool Usable() const { return socket_ != -1; }

    // Items {"a", "bc"} are sent as "2\n1\na2\nbc". Any failure stops the server, so Usable turns
    // false.
    bool Ask(const std::vector<std::string>& items, std::vector<std::string>& answer)
    {
        std::string request = std::to_string(items.size()) + "\n";
        for (const std::string& item : items)
            request += std::to_string(item.size()) + "\n" + item;
        if (!SendAll(request) || !ReceiveItems(answer)) {
            Stop();
            return false;
        }
        return true;
    }

private:
    // Without TARVEL_H8RUN_SERVER nothing is started and socket_ stays -1. The child gets the
    // other end as both its stdin and stdout, and must greet with the single item "ready" before
    // the server counts as usable.
    void Start()
    {
#ifdef TARVEL_H8RUN_SERVER
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        const std::string python = PythonInterpreter();
        const std::string script = TARVEL_H8RUN_SERVER;
        char* argv[] = {const_cast<char*>(python.c_str()), const_cast<char*>(script.c_str()),
                        const_cast<char*>(tool_.c_str()), nullptr};
        const int spawned = posix_spawnp(&pid_, python.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // Closing the parent's copy of the child's end lets recv see the end of the stream once
        // the server exits.
        close(ends[1]);
        socket_ = ends[0];
        std::vector<std::string> greeting;
        if (spawned != 0) {
            // The pid is not kept after a failed spawn, so Stop does not wait for it.
            pid_ = -1;
            Stop();
        } else if (!ReceiveItems(greeting) || greeting.size() != 1 || greeting[0] != "ready") {
            Stop();
        }
#endif
    }

    // Can be called repeatedly. The socket is closed before waiting, so the server sees the end of
    // its input and can exit while waitpid blocks.
    void Stop()
    {
        if (socket_ != -1)
            close(socket_);
        socket_ = -1;
        if (pid_ > 0)
            WaitFor(pid_);
        pid_ = -1;
    }

    bool SendAll(std::string_view bytes)
    {
        while (!bytes.empty()) {
            // MSG_NOSIGNAL turns a write to a gone server into an error instead of a SIGPIPE that
            // would end the test process.
            const ssize_t sent = send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // The next byte of the answer stream; false at its end.
    bool ReceiveByte(char& c)
    {
        // Refills the buffer with one recv of up to 64 KiB once every buffered byte has been
        // handed out.
        if (next_ == buffered_.size()) {
            char chunk[65536];
            ssize_t got;
            do
                got = recv(socket_, chunk, sizeof chunk, 0);
            while (got < 0 && errno == EINTR);
            if (got <= 0)
                return false;
            buffered_.assign(chunk, static_cast<std::size_t>(got));
            next_ = 0;
        }
        c = buffered_[next_++];
        return true;
    }

    // A decimal number ended by a newline.
    bool ReceiveCount(std::size_t& count)
    {
        count = 0;
        char c = 0;
        int digits = 0;
        // Accepts at most 12 digits: "34\n" gives 34, while an empty line, a 13th digit, any other
        // byte or the end of the stream gives false.
        while (ReceiveByte(c) && c >= '0' && c <= '9' && digits < 12) {
            count = count * 10 + static_cast<std::size_t>(c - '0');
            ++digits;
        }
        return c == '\n' && digits > 0;
    }

    bool ReceiveItems(std::vector<std::string>& items)
    {
        items.clear();
        std::size_t count = 0;
        if (!ReceiveCount(count))
            return false;
        for (std::size_t k = 0; k < count; ++k) {
            std::size_t size = 0;
            if (!ReceiveCount(size))
                return false;
            std::string item;
            item.reserve(size);
            char c = 0;
            // Stops early at the end of the stream; the size check below then rejects the short
            // item.
            while (item.size() < size && ReceiveByte(c))
                item += c;
            if (item.size() != size)
                return false;
            items.push_back(std::move(item));
        }
        return true;
    }

    std::string tool_;
    pid_t pid_ = -1;
    int socket_ = -1;
    // The bytes of the last chunk received; next_ indexes the first one not yet handed out.
    std::string buffered_;
    std::size_t next_ = 0;
};

}  // namespace

// Its standard streams go to and come from files of a temporary folder.
SimulatorAnswer RunSimulatorProcess(const std::string& tool, const std::vector<std::string>& arguments,
                                    const std::string& input)
{
    // The folder outlives the child, so its output files can still be read before the folder is
    // removed.
    TempFolder folder;
    const std::string in = folder.Write("stdin.txt", input);
    const std::string out = folder.Path() + "stdout.txt";
    const std::string err = folder.Path() + "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(tool.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the tool has to be a path. A spawn failure returns the
    // answer with status -1 and empty texts.
    const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    SimulatorAnswer answer;
    if (spawned != 0)
        return answer;
    answer.status = WaitFor(pid);
    answer.output = folder.Read("stdout.txt");
    answer.diagnostics = folder.Read("stderr.txt");
    return answer;
}

namespace {

// Asking the server with a status that is not a number is as if it had gone.
bool ParseStatus(const std::string& text, int& status)
{
    // Allows one to three decimal digits, so atoi cannot overflow: "0" through "999".
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    status = std::atoi(text.c_str());
    return true;
}

}  // namespace

SimulatorAnswer RunSimulator(const std::string& tool, const std::vector<std::string>& arguments,
                             const std::string& input)
{
    // Lives for the whole test process, so one server answers every call for the same tool.
    static std::unique_ptr<SimulatorServer> server;
    if (!server || server->Tool() != tool)
        server = std::make_unique<SimulatorServer>(tool);
    if (server->Usable()) {
        // The standard input travels as the last item, after the arguments.
        std::vector<std::string> items = arguments;
        items.push_back(input);
        std::vector<std::string> answer;
        SimulatorAnswer result;
        // A usable answer has exactly three items: the status, stdout and stderr. Anything else
        // falls through to a process of its own.
        if (server->Ask(items, answer) && answer.size() == 3 && ParseStatus(answer[0], result.status)) {
            result.output = std::move(answer[1]);
            result.diagnostics = std::move(answer[2]);
            result.shared = true;
            return result;
        }
    }
    return RunSimulatorProcess(tool, arguments, input);
}
