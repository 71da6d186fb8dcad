# Bash completion for quillon-cli: commands, options, option values, serial ports, parameter names.
# shellcheck shell=bash
#
# Debian's bash-completion sources this file on the first TAB after quillon-cli. Where its helpers
# are loaded they are used: _init_completion keeps words whole across = and : and deals with
# redirections and variables, _filedir completes file names (~, quotes, folders). In a shell without
# them (the file sourced by hand) the line is split here and file names come from compgen; the
# words completed are the same.
#
# What the program accepts is asked of the program itself, so nothing here has to follow its
# changes: the commands and each command's options from its --help, the parameter names and the
# drop-downs' words from `params --json`, once per shell session and program; the serial ports from
# `ports` at each TAB, as devices come and go. The program asked is the one being completed when it
# is typed with a path, else quillon-cli on PATH; without one only the fixed values are completed.

declare -gA _quillon_cli_cache=()
# Seconds an answer of the program is waited for: one that hangs must not hold the shell.
_quillon_cli_timeout=3

# The program's output for these arguments, empty when it fails; it never reads the terminal.
_quillon_cli_ask()
{
    local program=$1 text
    shift
    text=$(LC_ALL=C.UTF-8 command timeout -k 1 "$_quillon_cli_timeout" "$program" "$@" </dev/null 2>/dev/null) ||
        text=
    printf '%s' "$text"
}

# The program to ask, into the variable named $2: $1 when it is a path, else quillon-cli on PATH.
_quillon_cli_program()
{
    local found=$1
    [[ $found == */* ]] || found=$(type -P quillon-cli)
    [[ $found == \~/* ]] && found=$HOME/${found#\~/}
    if [[ -f $found && -x $found ]]; then
        printf -v "$2" %s "$found"
    fi
}

# The cached list named $2 of program $1 into the array named $3.
_quillon_cli_cached()
{
    IFS=$'\n' read -r -d '' -a "$3" <<<"${_quillon_cli_cache[$1$'\n'$2]-}"
    return 0
}

# A command's options from its --help (no command: the program's own options and its commands):
# every long option, and apart those that take a value.
_quillon_cli_learn_help()
{
    local program=$1 command=$2 key=$1$'\n'
    [[ ${_quillon_cli_cache[${key}options $command]+set} ]] && return
    local line options='' valued='' commands='' listing_commands=''
    local option_line='^  (-[[:alnum:]], )?(--[[:alnum:]-]+)( <)?' command_line='^  ([[:alnum:]-]+)  '
    while IFS= read -r line; do
        if [[ $line =~ $option_line ]]; then
            options+=${BASH_REMATCH[2]}$'\n'
            [[ ${BASH_REMATCH[3]} ]] && valued+=${BASH_REMATCH[2]}$'\n'
        elif [[ $line == Commands: ]]; then
            listing_commands=1
        elif [[ $listing_commands && $line =~ $command_line ]]; then
            commands+=${BASH_REMATCH[1]}$'\n'
        fi
    done <<<"$(_quillon_cli_ask "$program" ${command:+"$command"} --help)"
    _quillon_cli_cache[${key}options $command]=$options
    _quillon_cli_cache[${key}valued $command]=$valued
    [[ $command ]] || _quillon_cli_cache[${key}commands]=$commands
}

# Every parameter's name and each drop-down's words (quoted for the shell) from `params --json`,
# which writes one key a line: the names at the third level, the words at the fifth.
_quillon_cli_learn_params()
{
    local program=$1
    [[ ${_quillon_cli_cache[$program$'\n'names]+set} ]] && return
    local line depth=0 name='' words='' names='' word
    local name_line='^"name": "(.*)",?$' word_line='^"word": "(.*)",?$'
    while IFS= read -r line; do
        line=${line#"${line%%[![:blank:]]*}"}
        case $line in
            *[\{\[])
                ((++depth))
                ;;
            [\}\]]*)
                if ((--depth == 2)) && [[ $name ]]; then
                    names+=$name$'\n'
                    _quillon_cli_cache[$program$'\n'choices ${name^^}]=$words
                    name='' words=''
                fi
                ;;
            *)
                if ((depth == 3)) && [[ $line =~ $name_line ]]; then
                    name=${BASH_REMATCH[1]}
                elif ((depth == 5)) && [[ $line =~ $word_line ]]; then
                    # JSON's escapes are printf's, but for the quote.
                    printf -v word %b "${BASH_REMATCH[1]//\\\"/\"}"
                    printf -v word %q "$word"
                    words+=$word$'\n'
                fi
                ;;
        esac
    done <<<"$(_quillon_cli_ask "$program" params --json)"
    _quillon_cli_cache[$program$'\n'names]=$names
}

# Adds PREFIX+WORD for each WORD whose PREFIX+WORD starts with MATCH; -i: whatever the case.
# Usage: _quillon_cli_add [-i] MATCH PREFIX WORD...
_quillon_cli_add()
{
    local nocase='' match prefix word
    [[ $1 == -i ]] && nocase=1 && shift
    match=$1 prefix=$2
    shift 2
    for word; do
        word=$prefix$word
        if [[ $nocase ]]; then
            [[ ${word,,} == "${match,,}"* ]] && COMPREPLY+=("$word")
        else
            [[ $word == "$match"* ]] && COMPREPLY+=("$word")
        fi
    done
}

# The ports present whose path may start with $1, into the caller's array `ports`.
_quillon_cli_ports()
{
    local line
    ports=()
    [[ $program && ( ! $1 || $1 == /* ) ]] || return
    while IFS= read -r line; do
        [[ $line ]] && ports+=("${line%%  *}")  # the device path, then its description
    done <<<"$(_quillon_cli_ask "$program" ports)"
}

_quillon_cli_urls=(rfc2217:// socket:// rfc2217+tls:// socket+tls://)

# Ports for a PORT argument: those present, and with -u the URLs of a port server and, for a path
# being typed, file names, so that a device the port list leaves out (/dev/pts/5) can be reached.
_quillon_cli_add_ports()
{
    local -a ports=()
    _quillon_cli_ports "$cur"
    _quillon_cli_add "$cur" "" "${ports[@]}"
    [[ ${1-} == -u ]] || return 0
    _quillon_cli_add "$cur" "" "${_quillon_cli_urls[@]}"
    [[ $cur != [/.~]* ]] || _quillon_cli_add_files "" "$cur"
}

# Ports for the item after the last comma of a list, leaving out those listed already.
_quillon_cli_add_port_item()
{
    local prefix=$1 list=$2 head='' port
    local -a ports=()
    [[ $list == *,* ]] && head=${list%,*},
    _quillon_cli_ports "${list#"$head"}"
    for port in "${ports[@]}" "${_quillon_cli_urls[@]}"; do
        [[ ,$head == *,"$port",* ]] || _quillon_cli_add "$cur" "$prefix$head" "$port"
    done
    nospace=1  # the next item's comma may follow
}

# Without bash-completion: words, cword and cur from the line up to the cursor, split at
# blanks outside quotes, each word as typed (quotes and backslashes kept).
_quillon_cli_split_line()
{
    local line=${COMP_LINE:0:COMP_POINT} word='' quote='' char i
    words=()
    for ((i = 0; i < ${#line}; i++)); do
        char=${line:i:1}
        if [[ $char == \\ && $quote != \' ]]; then
            word+=$char${line:i+1:1}
            ((++i))
        elif [[ $quote ]]; then
            [[ $char == "$quote" ]] && quote=
            word+=$char
        elif [[ $char == [\'\"] ]]; then
            quote=$char
            word+=$char
        elif [[ $char == [[:blank:]] ]]; then
            [[ $word ]] && words+=("$word")
            word=
        else
            word+=$char
        fi
    done
    words+=("$word")
    cword=$((${#words[@]} - 1))
    cur=$word
}

# The word as the shell reads it, quotes and backslashes taken away, into the variable named $2.
_quillon_cli_dequote()
{
    local in=$1 out='' quote='' char i
    for ((i = 0; i < ${#in}; i++)); do
        char=${in:i:1}
        if [[ $char == \\ && ( ! $quote || ( $quote == \" && ${in:i+1:1} == [\$\`\"\\] ) ) ]]; then
            out+=${in:i+1:1}
            ((++i))
        elif [[ $quote && $char == "$quote" ]]; then
            quote=
        elif [[ ! $quote && $char == [\'\"] ]]; then
            quote=$char
        else
            out+=$char
        fi
    done
    printf -v "$2" %s "$out"
}

# File names for the caller's `cur`, appended to COMPREPLY: with bash-completion's _filedir, else
# compgen; with an extension, the files that have it (and folders), unless there is none.
_quillon_cli_find_files()
{
    local extension=$1 path
    if declare -F _filedir >/dev/null; then
        _filedir ${extension:+"$extension"}
        return
    fi
    _quillon_cli_dequote "$cur" path
    if [[ $extension ]]; then
        mapfile -t -O ${#COMPREPLY[@]} COMPREPLY < <(compgen -f -X "!*.$extension" -- "$path"; compgen -d -- "$path")
    else
        mapfile -t -O ${#COMPREPLY[@]} COMPREPLY < <(compgen -f -- "$path")
    fi
    ((${#COMPREPLY[@]})) && compopt -o filenames 2>/dev/null
}

# File names for VALUE, each after PREFIX; with an extension those that have it, when there is one.
# Usage: _quillon_cli_add_files PREFIX VALUE [EXTENSION]
_quillon_cli_add_files()
{
    local prefix=$1 cur=$2 extension=${3-} file i
    local -a earlier=("${COMPREPLY[@]}")
    COMPREPLY=()
    if [[ $extension ]]; then
        _quillon_cli_find_files "$extension"
        for file in "${COMPREPLY[@]}"; do
            [[ -d $file ]] || break
        done
        [[ ${file-} && ! -d $file ]] || COMPREPLY=()
    fi
    ((${#COMPREPLY[@]})) || _quillon_cli_find_files ""
    for i in "${!COMPREPLY[@]}"; do
        COMPREPLY[i]=$prefix${COMPREPLY[i]}
    done
    COMPREPLY=("${earlier[@]}" "${COMPREPLY[@]}")
}

_quillon_cli_valued=(--flow --framing --baud --ports --values-from)

# The value of OPTION being typed, each match after PREFIX.
# Usage: _quillon_cli_add_value OPTION PREFIX VALUE
_quillon_cli_add_value()
{
    case $1 in
        --flow) _quillon_cli_add "$cur" "$2" none rtscts xonxoff ;;
        --framing) _quillon_cli_add "$cur" "$2" 8N1 8E1 8O1 7E1 7O1 8N2 ;;
        # The port row's rates.
        --baud) _quillon_cli_add "$cur" "$2" 110 300 600 1200 2400 4800 9600 14400 19200 38400 57600 \
            115200 230400 460800 921600 ;;
        --ports) _quillon_cli_add_port_item "$2" "$3" ;;
        --values-from) _quillon_cli_add_files "$2" "$3" ;;
    esac
}

# NAME= for the parameters, or after NAME= the words of its drop-down.
_quillon_cli_add_assignment()
{
    local -a names=() words=()
    [[ $program ]] || return
    _quillon_cli_learn_params "$program"
    if [[ $cur == *=* ]]; then
        local name=${cur%%=*}
        _quillon_cli_cached "$program" "choices ${name^^}" words
        _quillon_cli_add -i "$cur" "$name=" "${words[@]}"
    else
        _quillon_cli_cached "$program" names names
        _quillon_cli_add -i "$cur" "" "${names[@]/%/=}"
    fi
}

# What may follow a command: option values, options, or its arguments.
# Usage: _quillon_cli_after_command INDEX_OF_COMMAND
_quillon_cli_after_command()
{
    local command=${words[$1]} word given=' ' value_of='' dashes='' i
    local -a options=() valued=() positional=()
    if [[ $program ]]; then
        _quillon_cli_learn_help "$program" "$command"
        _quillon_cli_cached "$program" "options $command" options
        _quillon_cli_cached "$program" "valued $command" valued
    fi
    # Without the program's word, the options whose values are completed here take one.
    ((${#valued[@]})) || valued=("${_quillon_cli_valued[@]}")
    for ((i = $1 + 1; i < cword; i++)); do
        word=${words[i]}
        if [[ $dashes || $word != -?* ]]; then
            positional+=("$word")
        elif [[ $word == -- ]]; then
            dashes=1
        else
            given+="${word%%=*} "
            if [[ $word != *=* && " ${valued[*]} " == *" $word "* ]]; then
                ((i + 1 == cword)) && value_of=$word
                ((i++))
            fi
        fi
    done

    if [[ $value_of ]]; then
        _quillon_cli_add_value "$value_of" "" "$cur"
    elif [[ ! $dashes && $cur == --*=* ]]; then
        [[ " ${valued[*]} " == *" ${cur%%=*} "* ]] && _quillon_cli_add_value "${cur%%=*}" "${cur%%=*}=" "${cur#*=}"
    elif [[ ! $dashes && $cur == -* ]]; then
        _quillon_cli_add "$cur" "" "${options[@]}"
    else
        # A PORT stands before the files and the assignments, and not beside --ports or --simulated.
        local ports_given=''
        [[ $given == *" --ports "* || $given == *" --simulated "* ]] && ports_given=1
        case $command in
            check) _quillon_cli_add_files "" "$cur" ;;
            show | version) _quillon_cli_add_ports -u ;;
            backup | restore | upload)
                [[ $ports_given ]] || _quillon_cli_add_ports
                local extension='' before=${#COMPREPLY[@]}
                [[ $command == upload ]] && extension=bin
                _quillon_cli_add_files "" "$cur" "$extension"
                # Among file names readline would show a URL cut at its last slash, as a file's
                # folder: the URLs come where no file name does.
                if [[ ! $ports_given ]] && ((${#COMPREPLY[@]} == before)); then
                    _quillon_cli_add "$cur" "" "${_quillon_cli_urls[@]}"
                fi
                ;;
            set)
                [[ $ports_given || $cur == *=* || "${positional[*]}" == *=* ]] || _quillon_cli_add_ports -u
                _quillon_cli_add_assignment
                ;;
        esac
    fi
}

_quillon_cli()
{
    # shellcheck disable=SC2034  # prev: set by _init_completion, kept from the caller's shell
    local cur prev words cword
    if declare -F _init_completion >/dev/null; then
        _init_completion -n =: || return
    else
        COMPREPLY=()
        _quillon_cli_split_line
    fi
    local program='' nospace='' i
    _quillon_cli_program "$1" program

    # The command is the first word after the program's own options.
    for ((i = 1; i < cword; i++)); do
        [[ ${words[i]} == -* ]] || break
    done
    if ((i < cword)); then
        _quillon_cli_after_command "$i"
    elif [[ $program ]]; then
        local -a listed=()
        _quillon_cli_learn_help "$program" ""
        if [[ $cur == -* ]]; then
            _quillon_cli_cached "$program" "options " listed
        else
            _quillon_cli_cached "$program" commands listed
        fi
        _quillon_cli_add "$cur" "" "${listed[@]}"
    fi

    # Readline replaces only what follows the word's last = or : (they part words for it).
    local breaks=${COMP_WORDBREAKS//[^=:]/}
    if [[ $breaks && $cur == *["$breaks"]* ]]; then
        local kept=${cur%"${cur##*["$breaks"]}"}
        for i in "${!COMPREPLY[@]}"; do
            COMPREPLY[i]=${COMPREPLY[i]:${#kept}}
        done
    fi
    # A name waits for its value, a URL for its host: no space after them.
    if [[ $nospace ]] || { ((${#COMPREPLY[@]} == 1)) && [[ ${COMPREPLY[0]} == *[=/] ]]; }; then
        compopt -o nospace 2>/dev/null
    fi
    return 0
}

complete -F _quillon_cli quillon-cli
