#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <chrono>

#include <qcoro/qcorotask.h>

// A started tool together with every process it starts in turn (yt-dlp and the ffmpeg it runs),
// so that stopping the tool leaves none of them behind. On Linux the tool leads a process group
// of its own; on Windows it runs in a job object.
class ChildProcessTree {
public:
    static constexpr std::chrono::milliseconds defaultGrace{3000};

    // Arranges for `process`, not started yet, to lead a tree of its own. The tree must not
    // outlive the process.
    explicit ChildProcessTree(QProcess& process, std::chrono::milliseconds grace = defaultGrace);
    ~ChildProcessTree();
    ChildProcessTree(const ChildProcessTree&) = delete;
    ChildProcessTree& operator=(const ChildProcessTree&) = delete;

    // Takes the process in once it has started.
    void adopt();
    // Asks every process of the tree to end and kills whatever is left when the grace has passed.
    void askToEnd();
    // Ends every process of the tree at once.
    void kill();
    // Whether no process of the tree runs any more.
    bool isGone() const;
    // Asks the tree to end (see askToEnd) and waits until it is gone; gives up a second after the
    // kill (a process the system cannot end, an orphan nobody reaps).
    QCoro::Task<> end();

private:
    // The system's part: set the tree up, signal or end it, ask whether any process of it is left.
    void systemPrepare();
    void systemAdopt();
    void systemAskToEnd();
    void systemKill();
    bool systemIsGone() const;
    void systemRelease();

    QProcess& _process;
    std::chrono::milliseconds _grace;
    QTimer _graceTimer;
    QElapsedTimer _askedAt;
#ifdef _WIN32
    void* _job = nullptr;
#else
    qint64 _group = 0;
#endif
};
