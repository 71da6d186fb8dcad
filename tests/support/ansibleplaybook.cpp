/*
 * Runs Ansible's command-line programs inside one temporary folder, with an environment that keeps
 * their configuration, home, temporary files and collections there. The constructor prepares the
 * folder and installs the collection, leaving a text in `problem` if that fails. Start() writes
 * the inputs and launches ansible-playbook without waiting; Finish() then waits for it, or kills
 * it, and reads back its status, its two output files and results.json. That last file comes from
 * a play Start() appends when names are to be recorded. RunTool() is a separate, blocking run that
 * collects its output through pipes.
 */
#include "support/ansibleplaybook.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace quillon::test {

namespace {

// A file that cannot be opened reads as empty text, so a results.json that was never written ends
// as an empty object in Finish().
QString ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

QJsonObject PlaybookResult::TaskResult(const QString& name, const QString& host) const
{
    // Host first, then task, the nesting the recording play writes. A missing key at either level
    // gives an empty object.
    return json.value(host).toObject().value(name).toObject();
}

namespace {

// A play on localhost that writes every host's results registered under those names to the file
// (failed hosts included, whom later plays leave out).
QByteArray RecordingPlay(const QStringList& recorded, const QString& file)
{
    // The names go unescaped between single quotes into a Jinja list, so they must hold no quote
    // themselves: "first" and "second" become ['first', 'second'].
    QStringList names;
    for (const QString& name : recorded)
        names << QStringLiteral("'%1'").arg(name);
    // The text opens with a line break, so the play starts on its own line even after a playbook
    // without a final one. A name a host never registered is skipped by `is defined` instead of
    // failing the template. `set _ =` swallows the return value of update(), and the dashes in the
    // tags trim the blanks around them, leaving only the JSON.
    return QStringLiteral(R"(
- hosts: localhost
  gather_facts: false
  tasks:
    - name: the results
      no_log: true  # they may hold what a task asked for under no_log
      ansible.builtin.copy:
        dest: "%1"
        content: >-
          {%- set recorded = [%2] -%}
          {%- set out = {} -%}
          {%- for host in groups['all'] -%}
          {%- set results = {} -%}
          {%- for name in recorded if hostvars[host][name] is defined -%}
          {%- set _ = results.update({name: hostvars[host][name]}) -%}
          {%- endfor -%}
          {%- set _ = out.update({host: results}) -%}
          {%- endfor -%}
          {{ out | to_json }}
)")
        .arg(file, names.join(QStringLiteral(", ")))
        .toUtf8();
}

}  // namespace

AnsiblePlaybook::AnsiblePlaybook(const QString& collectionTree)
{
    if (!folder.isValid()) {
        problem = QStringLiteral("no temporary folder");
        return;
    }
    // These are the folders Environment() points to; they and ansible.cfg must be there before the
    // first program runs below.
    for (const char* name : {"home", "tmp", "remote-tmp", "collections"})
        QDir(folder.path()).mkpath(QString::fromLatin1(name));
    // An empty configuration: no ansible.cfg of the machine or of the working folder counts.
    WriteFile(QStringLiteral("ansible.cfg"), "[defaults]\n");
    // With --offline the install asks no Galaxy server for anything.
    const PlaybookResult install = RunTool(
        QStringLiteral("ansible-galaxy"),
        {"collection", "install", "--offline", collectionTree, "-p", FilePath(QStringLiteral("collections"))});
    // This also catches -1, the status of a run that crashed or was killed after its time. Output
    // and errors are filled in by a single arg() call, so a "%4" within the output is not taken
    // for a place marker.
    if (install.status != 0)
        problem = QStringLiteral("ansible-galaxy could not install %1 (status %2): %3 %4")
                      .arg(collectionTree)
                      .arg(install.status)
                      .arg(install.out, install.err);
}

QString AnsiblePlaybook::WriteFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(FilePath(name));
    // WriteOnly truncates, so a second Start() replaces the earlier inventory and playbook.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return file.fileName();
}

QProcessEnvironment AnsiblePlaybook::Environment() const
{
    // The machine's environment is the base, which keeps PATH and the like; insert() replaces a
    // variable that is already set there.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto set = [&](const char* name, const QString& value) { environment.insert(QString::fromLatin1(name), value); };
    // quillon-cli's texts in English; ansible needs a UTF-8 locale.
    set("LC_ALL", QStringLiteral("C.UTF-8"));
    set("LANG", QStringLiteral("C.UTF-8"));
    set("ANSIBLE_CONFIG", FilePath(QStringLiteral("ansible.cfg")));
    set("ANSIBLE_HOME", FilePath(QStringLiteral("home")));
    set("ANSIBLE_LOCAL_TEMP", FilePath(QStringLiteral("tmp")));
    set("ANSIBLE_REMOTE_TEMP", FilePath(QStringLiteral("remote-tmp")));
    set("ANSIBLE_COLLECTIONS_PATH", FilePath(QStringLiteral("collections")));
    set("ANSIBLE_PYTHON_INTERPRETER", QStringLiteral("/usr/bin/python3"));
    set("ANSIBLE_NOCOLOR", QStringLiteral("1"));
    set("ANSIBLE_RETRY_FILES_ENABLED", QStringLiteral("0"));
    set("ANSIBLE_LOCALHOST_WARNING", QStringLiteral("0"));
    return environment;
}

void AnsiblePlaybook::Start(const QByteArray& inventory, const QByteArray& playbookText, const QStringList& recorded,
                            const QStringList& arguments)
{
    // Without this, a playbook that stops before the recording play would hand Finish() the
    // results of the run before it.
    QFile::remove(FilePath(QStringLiteral("results.json")));
    const QString inventoryPath = WriteFile(QStringLiteral("inventory.yml"), inventory);
    const QString playbookPath = WriteFile(
        QStringLiteral("playbook.yml"),
        recorded.isEmpty() ? playbookText : playbookText + RecordingPlay(recorded, FilePath(QStringLiteral("results.json"))));
    playbook.setProcessEnvironment(Environment());
    playbook.setWorkingDirectory(folder.path());
    // To files: a pipe nobody reads while the test switches modems on would stop ansible.
    playbook.setStandardOutputFile(FilePath(QStringLiteral("playbook.out")));
    playbook.setStandardErrorFile(FilePath(QStringLiteral("playbook.err")));
    playbook.start(QStringLiteral("ansible-playbook"), QStringList{"-i", inventoryPath, playbookPath} + arguments);
}

PlaybookResult AnsiblePlaybook::Finish(int timeoutMs)
{
    PlaybookResult result;
    // A run past its time is killed and then waited for, so that the process is gone before its
    // files are read. Its status stays -1, yet what it had printed until then is still returned.
    if (!Ended(timeoutMs)) {
        playbook.kill();
        playbook.waitForFinished();
    } else if (playbook.exitStatus() == QProcess::NormalExit) {
        result.status = playbook.exitCode();
    }
    result.out = ReadAll(FilePath(QStringLiteral("playbook.out")));
    result.err = ReadAll(FilePath(QStringLiteral("playbook.err")));
    result.json = QJsonDocument::fromJson(ReadAll(FilePath(QStringLiteral("results.json"))).toUtf8()).object();
    return result;
}

PlaybookResult AnsiblePlaybook::RunTool(const QString& program, const QStringList& arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(Environment());
    tool.setWorkingDirectory(folder.path());
    tool.start(program, arguments);
    PlaybookResult result;
    // Waiting also drains the pipes into QProcess's buffers, so a program that prints much does
    // not block here. The limit is two minutes.
    if (!tool.waitForFinished(120'000)) {
        tool.kill();
        tool.waitForFinished();
    } else if (tool.exitStatus() == QProcess::NormalExit) {
        result.status = tool.exitCode();
    }
    result.out = QString::fromUtf8(tool.readAllStandardOutput());
    result.err = QString::fromUtf8(tool.readAllStandardError());
    return result;
}

}  // namespace quillon::test
