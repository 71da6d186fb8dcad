#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: settings
short_description: Bring a Quillon modem's settings to a settings file or to given values
description:
  - Reads the modem's settings with C(quillon-cli) and writes only the parameters that differ,
    from a settings (backup) file as C(quillon-cli restore) does, or from a mapping of
    parameter to value as C(quillon-cli set) does.
  - With I(ports), every modem is provisioned at once in one quillon-cli call.
  - Check mode reads the modem and reports what would be written, writing nothing.
  - Diff mode shows each changed parameter's value before and after; passwords as asterisks.
version_added: "0.1.0"
author: Quillon developers
extends_documentation_fragment: quillon.modem.port
options:
  file:
    description:
      - A settings file (a backup of a modem) on the host the module runs on.
      - Each of its values is checked before any port opens; a value a parameter does not take
        fails the task and nothing is written.
    type: path
  values:
    description:
      - Parameters and the values to give them. A parameter is named by its AT name
        (C(IPAD), any case) or its listing label (C(Server's Ip)); a drop-down's value by its
        word (C(UDP), C(Enable)) or by the value the modem lists.
      - B(Quote every value.) YAML reads an unquoted C(yes), C(no), C(on) or C(off) as a truth
        value and unquoted digits as a number (C(0123) becomes 83). A truth value is taken for
        a switch or an Enable/Disable drop-down only; a number is written in decimal.
      - The values reach quillon-cli on its standard input, never on a command line; passwords
        are kept out of the task's output and logs.
    type: dict
attributes:
  check_mode:
    support: full
  diff_mode:
    support: full
notes:
  - Secret parameters (passwords) are learned from C(quillon-cli params); their values never
    appear in the task's result, its diff or the module's log.
  - C(changed) is true only when the modem took a value (in check mode, when it would be
    written).
  - A value the modem refuses fails the task; with I(ports) the other modems' results are
    still returned.
seealso:
  - module: quillon.modem.facts
"""

EXAMPLES = r"""
- name: Point the modem at the site's server
  quillon.modem.settings:
    port: /dev/ttyUSB0
    running: true
    values:
      IPAD: "198.51.100.77"
      PORT: "6100"
      MODE: "UDP"
      RETMAIN: "Enable"
      PASSWORD: "{{ vault_ppp_password }}"

- name: Restore a site's settings file onto three modems at once
  quillon.modem.settings:
    ports:
      - /dev/ttyUSB0
      - /dev/ttyUSB1
      - rfc2217://rack1:4001
    file: /srv/quillon/site.cfg
    timeout: 60

- name: From the controller, a modem behind a port server
  quillon.modem.settings:
    port: rfc2217+tls://rack1:4002?ca=/etc/quillon/ca.crt
    running: true
    values:
      "Work Mode": "TCP"
  delegate_to: localhost
"""

RETURN = r"""
ports:
  description: One record per port, in the order given.
  returned: always
  type: list
  elements: dict
  contains:
    port:
      description: The port as the task gave it.
      type: str
      sample: /dev/ttyUSB0
    name:
      description: The port's name in quillon-cli's report.
      type: str
      sample: ttyUSB0
    ok:
      description: Whether everything asked for was done on this port.
      type: bool
    reason:
      description: Why the port failed.
      type: str
      returned: when the port failed
    changes:
      description:
        - Each parameter written, or to be written in check mode; passwords as C(******).
        - C(result) is C(written), C(refused) (the modem answered ERROR), C(not answered) or
          C(not confirmed); in check mode C(would be written).
      type: list
      elements: dict
      sample: [{"name": "IPAD", "label": "Server's Ip", "page": "Server", "old": "203.0.113.10",
                "new": "198.51.100.77", "result": "written"}]
    unchanged:
      description: The given parameters the modem held already (a count for a settings file).
      type: raw
    not_sent:
      description: Writes never sent because the port ended first.
      type: int
failures:
  description: Each port and parameter that failed, with the modem's verdict.
  returned: when the task failed on a modem
  type: list
  elements: dict
  sample: [{"port": "/dev/ttyUSB1", "parameter": "IPAD", "result": "refused"}]
"""

from ansible.module_utils.basic import AnsibleModule
from ansible.module_utils.six import integer_types, string_types

from ansible_collections.quillon.modem.plugins.module_utils.quillon_cli import (
    MASK,
    PORT_MUTUALLY_EXCLUSIVE,
    PORT_REQUIRED_ONE_OF,
    QuillonCli,
    find_parameter,
    port_argument_spec,
)

TRUTH_WORDS = {True: "Enable", False: "Disable"}


def text_of(module, name, value, parameter):
    """The value as quillon-cli takes it, from what YAML made of it."""
    if value is None:
        return ""
    if isinstance(value, bool):
        if parameter:
            words = {choice.get("word", "").lower(): choice.get("word") for choice in parameter.get("choices", [])}
            if TRUTH_WORDS[value].lower() in words:
                return words[TRUTH_WORDS[value].lower()]
            if parameter.get("kind") == "switch":
                return "1" if value else "0"
        module.fail_json(msg="%s: the value became the truth value %s (an unquoted yes, no, true, false, on or off); "
                             "quote it" % (name, value))
    if isinstance(value, integer_types):
        return str(value)
    if isinstance(value, string_types):
        return value
    module.fail_json(msg="%s: give the value as a quoted text, not as a %s" % (name, type(value).__name__))


def assignments_of(module, values, catalog):
    """NAME=VALUE lines for quillon-cli's standard input, and the values to keep out of every log."""
    lines = []
    secrets = set()
    for name, value in values.items():
        name = str(name)
        parameter = find_parameter(catalog, name)
        text = text_of(module, name, value, parameter)
        # One line per assignment: a line end would make a second one.
        if not name or "=" in name or name.startswith("#") or any(c in name + text for c in "\r\n"):
            shown = name.splitlines()[0] if name.strip() else repr(name)
            module.fail_json(msg="%s: a parameter's name or value holds a line end, or the name is empty, "
                                 "holds '=' or starts with '#'" % shown)
        # A name quillon-cli does not know may be a misspelt password: it stays hidden too.
        if parameter is None or parameter.get("secret"):
            secrets.add(text)
        lines.append("%s=%s\n" % (name, text))
    return "".join(lines), secrets


def hide_only_secrets(module, values, secrets):
    """`values` is no_log so that the module's start-up log leaves it out; in the result only the
    secret values stay hidden."""
    shown = set()
    for value in values.values():
        if value is not None and not isinstance(value, bool) and str(value) not in secrets:
            shown.add(str(value))
    module.no_log_values.difference_update(shown)
    module.no_log_values.update(secret for secret in secrets if secret)


def change_of(change, result):
    return dict(name=change.get("name"), label=change.get("label"), page=change.get("page"),
                old=change.get("old"), new=change.get("new"), result=result)


def port_result(record, dry_run):
    """The port's record as the module returns it."""
    if dry_run:
        changes = [change_of(change, "would be written") for change in record.get("changes", [])]
    else:
        changes = [dict(change_of(write, write.get("result")), new=write.get("value")) for write in record.get("writes", [])]
    result = dict(port=record["port"], name=record.get("name"), ok=bool(record.get("ok")), changes=changes,
                  unchanged=record.get("unchanged"), not_sent=record.get("notSent", 0))
    if "reason" in record:
        result["reason"] = record["reason"]
    return result


def failures_of(port):
    failures = [dict(port=port["port"], parameter=change["name"], result=change["result"])
                for change in port["changes"] if change["result"] not in ("written", "would be written")]
    # A port that ended early (writes never sent) or failed before writing says why.
    if not port["ok"] and (not failures or port["not_sent"]):
        failures.append(dict(port=port["port"], parameter=None, result=port.get("reason", "failed")))
    return failures


def failure_text(failure):
    if failure["parameter"] is None:
        return "%s: %s" % (failure["port"], failure["result"])
    verdict = {"refused": "the modem refused it (ERROR)"}.get(failure["result"], failure["result"])
    return "%s: %s: %s" % (failure["port"], failure["parameter"], verdict)


def diff_of(port, dry_run):
    before = []
    after = []
    for change in port["changes"]:
        if change["result"] not in ("written", "would be written"):
            continue
        old, new = change["old"], change["new"]
        # A password is asterisks before and after; the line still shows that it changes.
        if new == MASK:
            old, new = MASK, MASK + " (new)"
        before.append("%s = %s\n" % (change["name"], old))
        after.append("%s = %s\n" % (change["name"], new))
    return dict(before="".join(before), after="".join(after), before_header="%s (modem)" % port["port"],
                after_header="%s (%s)" % (port["port"], "to be written" if dry_run else "written"))


def main():
    argument_spec = port_argument_spec()
    argument_spec.update(file=dict(type="path"), values=dict(type="dict", no_log=True))
    module = AnsibleModule(
        argument_spec=argument_spec,
        mutually_exclusive=PORT_MUTUALLY_EXCLUSIVE + [("file", "values")],
        required_one_of=PORT_REQUIRED_ONE_OF + [("file", "values")],
        supports_check_mode=True,
    )
    cli = QuillonCli(module)
    arguments = cli.port_arguments()
    if module.check_mode:
        arguments.insert(0, "--dry-run")
    if module.params["values"] is not None:
        values = module.params["values"]
        if not values:
            module.fail_json(msg="values is empty: give at least one parameter")
        text, secrets = assignments_of(module, values, cli.catalog())
        hide_only_secrets(module, values, secrets)
        document = cli.run("set", arguments + ["--values-from", "-"], data=text.encode("utf-8"))
    else:
        document = cli.run("restore", arguments + [module.params["file"]])

    ports = [port_result(record, module.check_mode) for record in cli.records(document)]
    done = ("would be written",) if module.check_mode else ("written",)
    changed = any(change["result"] in done for port in ports for change in port["changes"])
    result = dict(changed=changed, ports=ports)
    if module._diff:
        diffs = [diff_of(port, module.check_mode) for port in ports if port["changes"]]
        result["diff"] = diffs[0] if len(diffs) == 1 else diffs
    failures = [failure for port in ports for failure in failures_of(port)]
    if failures:
        module.fail_json(msg="; ".join(failure_text(failure) for failure in failures), failures=failures, **result)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
