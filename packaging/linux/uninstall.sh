#!/usr/bin/env bash
# Removes what install.sh installed for the current user.
exec bash "$(dirname "${BASH_SOURCE[0]}")/install.sh" --uninstall
