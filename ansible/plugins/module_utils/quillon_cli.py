# -*- coding: utf-8 -*-
# Runs quillon-cli --json for the modules of quillon.modem: the argument list (never a shell
# line), the JSON document with its format checked, and each port's record beside the port it
# was given for.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json

# The --json shape this collection reads; quillon-cli raises it only when a field changes
# meaning or goes away.
JSON_FORMAT = 1

# What quillon-cli prints in place of a password.
MASK = "******"

# Exit status of quillon-cli for a mistake on its command line or in a file, found before any port
# opened: "problems" in the JSON (and "quillon-cli: ..." lines on stderr) say what.
USAGE_ERROR = 2


def port_argument_spec():
    return dict(
        port=dict(type="str"),
        ports=dict(type="list", elements="str"),
        baud=dict(type="int", default=115200),
        timeout=dict(type="int"),
        running=dict(type="bool", default=False),
        simulated=dict(type="bool", default=False),
        cli=dict(type="path", default="quillon-cli"),
    )


PORT_MUTUALLY_EXCLUSIVE = [("port", "ports")]
PORT_REQUIRED_ONE_OF = [("port", "ports")]


class QuillonCli:
    """quillon-cli for one task: the ports it was given and the options they share."""

    def __init__(self, module):
        self.module = module
        self.program = self._find_program(module.params["cli"])
        given = module.params["ports"] if module.params["ports"] else [module.params["port"]]
        self.ports = [port.strip() for port in given]
        self._check_ports()

    def _find_program(self, cli):
        if "/" in cli:
            return cli
        return self.module.get_bin_path(cli, required=True)

    def _check_ports(self):
        if any(not port for port in self.ports):
            self.module.fail_json(msg="A port is empty: give a device such as /dev/ttyUSB0 or a port URL.")
        # --ports takes them as one comma-separated argument.
        if len(self.ports) > 1 and any("," in port for port in self.ports):
            self.module.fail_json(msg="A port in ports holds a comma; name such a port alone with port.")

    def port_arguments(self, ports=None, running=True):
        """The options every modem command takes, then its ports."""
        params = self.module.params
        ports = self.ports if ports is None else ports
        arguments = ["--json", "--baud", str(params["baud"])]
        if params["timeout"] is not None:
            arguments += ["--timeout", str(params["timeout"])]
        if params["simulated"]:
            arguments.append("--simulated")
        elif running and params["running"]:
            arguments.append("--running")
        if len(ports) == 1:
            return arguments + [ports[0]]
        return arguments + ["--ports", ",".join(ports)]

    def run(self, command, arguments, data=None):
        """Runs one command; its JSON document, or the task fails saying why."""
        rc, out, err = self.module.run_command([self.program, command] + arguments, data=data,
                                               binary_data=data is not None)
        try:
            document = json.loads(out)
        except ValueError:
            document = None
        stderr_lines = [line for line in err.splitlines() if line.startswith("quillon-cli: ")]
        if rc == USAGE_ERROR:
            problems = (document or {}).get("problems") or [line[len("quillon-cli: "):] for line in stderr_lines]
            self.module.fail_json(msg="quillon-cli %s: %s" % (command, " ".join(problems) or err.strip()),
                                  rc=rc, problems=problems)
        if not isinstance(document, dict):
            self.module.fail_json(msg="quillon-cli %s gave no JSON (exit status %d): %s"
                                  % (command, rc, " ".join(stderr_lines) or err.strip()), rc=rc)
        if document.get("format") != JSON_FORMAT:
            self.module.fail_json(msg="quillon-cli %s printed JSON format %r; this collection reads format %d: "
                                  "install quillon-cli and the collection of the same release"
                                  % (command, document.get("format"), JSON_FORMAT))
        return document

    def records(self, document, ports=None):
        """Each port's record with the port as the task gave it, in the order given."""
        ports = self.ports if ports is None else ports
        records = document.get("ports", [])
        if len(records) != len(ports):
            self.module.fail_json(msg="quillon-cli reported %d ports for the %d given" % (len(records), len(ports)))
        return [dict(record, port=port) for port, record in zip(ports, records)]

    def catalog(self):
        """Every parameter quillon-cli knows, by its AT name (any case) and by its listing label."""
        document = self.run("params", ["--json"])
        catalog = {}
        for parameter in document.get("parameters", []):
            catalog[parameter["name"].upper()] = parameter
            catalog[parameter["label"]] = parameter
        return catalog


def find_parameter(catalog, name):
    # quillon-cli takes an AT name in any case and a label as the modem lists it.
    return catalog.get(name.upper()) or catalog.get(name)

