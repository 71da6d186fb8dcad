#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: facts
short_description: A Quillon modem's settings as facts
description:
  - Reads the modem's settings with C(quillon-cli show) and sets them as the fact C(quillon_modem)
    (one port) or C(quillon_modem_ports) (several), each parameter with the value the
    configuration pages show.
  - Passwords are C(******) unless I(show_secrets) is given.
version_added: "0.1.0"
author: Quillon developers
extends_documentation_fragment: quillon.modem.port
options:
  show_secrets:
    description:
      - Give passwords as they are, not as asterisks. Put C(no_log) on such a task, or the
        passwords appear in its output.
    type: bool
    default: false
attributes:
  check_mode:
    support: full
    details: Reading changes nothing; the modem is read in check mode too.
seealso:
  - module: quillon.modem.settings
"""

EXAMPLES = r"""
- name: Read the modem
  quillon.modem.facts:
    port: /dev/ttyUSB0
    running: true

- name: Stop when the modem points elsewhere
  ansible.builtin.assert:
    that: quillon_modem.settings.IPAD == "198.51.100.77"

- name: Every modem of the rack
  quillon.modem.facts:
    ports: ["rfc2217://rack1:4001", "rfc2217://rack1:4002"]
    running: true
  delegate_to: localhost
"""

RETURN = r"""
ansible_facts:
  description: The modem's settings.
  returned: always
  type: dict
  contains:
    quillon_modem:
      description: With I(port), that modem.
      returned: when I(port) is given
      type: dict
      contains:
        port:
          description: The port as given.
          type: str
        settings:
          description: Each parameter's AT name and its value.
          type: dict
          sample: {"IPAD": "203.0.113.10", "MODE": "TCP", "PASSWORD": "******"}
        parameters:
          description: Each parameter as listed, with its page, label, name and value.
          type: list
          elements: dict
          sample: [{"page": "Server", "label": "Server's Ip", "name": "IPAD", "value": "203.0.113.10"}]
    quillon_modem_ports:
      description: With I(ports), the same for each port, keyed by the port as given.
      returned: when I(ports) is given
      type: dict
"""

from ansible.module_utils.basic import AnsibleModule

from ansible_collections.quillon.modem.plugins.module_utils.quillon_cli import (
    PORT_MUTUALLY_EXCLUSIVE,
    PORT_REQUIRED_ONE_OF,
    QuillonCli,
    port_argument_spec,
)


def modem_facts(record):
    parameters = record.get("parameters", [])
    return dict(port=record["port"], settings=dict((p["name"], p["value"]) for p in parameters),
                parameters=parameters)


def main():
    argument_spec = port_argument_spec()
    argument_spec.update(show_secrets=dict(type="bool", default=False))
    module = AnsibleModule(argument_spec=argument_spec, mutually_exclusive=PORT_MUTUALLY_EXCLUSIVE,
                           required_one_of=PORT_REQUIRED_ONE_OF, supports_check_mode=True)
    cli = QuillonCli(module)
    arguments = cli.port_arguments()
    if module.params["show_secrets"]:
        arguments.insert(0, "--show-secrets")
    records = cli.records(cli.run("show", arguments))
    failed = [record for record in records if not record.get("ok")]
    if failed:
        module.fail_json(msg="; ".join("%s: %s" % (r["port"], r.get("reason", "failed")) for r in failed))
    if module.params["ports"]:
        facts = dict(quillon_modem_ports=dict((record["port"], modem_facts(record)) for record in records))
    else:
        facts = dict(quillon_modem=modem_facts(records[0]))
    module.exit_json(changed=False, ansible_facts=facts)


if __name__ == "__main__":
    main()
