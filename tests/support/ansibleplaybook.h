#pragma once
// ansible-core (Debian's) running playbooks of the collection in this tree: the collection
// installed with ansible-galaxy into a folder of its own, which also holds ansible's home, its
// temporary files, the inventory, the playbook and what ansible-playbook printed. ansible-core
// brings no callback that prints results as JSON: a last play writes the tasks' registered
// results to a file.
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quillon::test {

struct PlaybookResult {
    int status = -1;  // -1: it crashed or did not end in time
    QJsonObject json;  // each host's registered results by their names
    QString out;
    QString err;
    // The result the host registered under `name`; empty when it never ran that task.
    QJsonObject TaskResult(const QString& name, const QString& host) const;
};

class AnsiblePlaybook {
public:
    // Installs the collection from `collectionTree` (the repository's ansible/ folder).
    explicit AnsiblePlaybook(const QString& collectionTree);
    AnsiblePlaybook(const AnsiblePlaybook&) = delete;
    AnsiblePlaybook& operator=(const AnsiblePlaybook&) = delete;

    // Empty once the collection is installed, else what went wrong.
    const QString& Problem() const { return problem; }
    QString FilePath(const QString& name) const { return folder.filePath(name); }
    QString WriteFile(const QString& name, const QByteArray& bytes) const;
    // The environment every ansible program of this folder runs in.
    QProcessEnvironment Environment() const;

    // Starts ansible-playbook on the playbook and the inventory (YAML texts), one at a time. The
    // results registered under the `recorded` names come back in the result's json.
    void Start(const QByteArray& inventory, const QByteArray& playbook, const QStringList& recorded = {},
               const QStringList& arguments = {});
    // Whether it has ended, waiting up to `waitMs` for that.
    bool Ended(int waitMs) { return playbook.state() == QProcess::NotRunning || playbook.waitForFinished(waitMs); }
    // Waits for its end (the calling thread blocks) and reads what it printed.
    PlaybookResult Finish(int timeoutMs = 180'000);
    // Runs another ansible program (ansible-doc, ...) to its end: its exit status and output.
    PlaybookResult RunTool(const QString& program, const QStringList& arguments) const;

private:
    QTemporaryDir folder;
    QProcess playbook;
    QString problem;
};

}  // namespace quillon::test
