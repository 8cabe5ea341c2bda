// The web remote of Tavrik: shows the desk's button playbacks and its patch
// by polling the two page fragments the desk builds, and sends the desk its
// button, bank and release commands. The fragments call pbBClick(n),
// pbBankUp(), pbBankDown() and release().
'use strict';

var BUTTONS_POLL_MS = 500;
var PATCH_POLL_MS = 5000;
var RETRY_MS = 2000;
// A desk that has not answered by then counts as gone.
var ANSWER_MS = 3000;

// A playback's state in words, by the kind of its target and the class of
// its LED as the desk colours them, so that nobody has to tell red from
// green. A stack list shows releasing and stopped alike; an unassigned
// playback has no state.
var STATE_WORDS = {
    pbCuelist: { LEDgreen: 'playing', LEDyellow: 'paused', LEDorange: 'releasing', LEDred: 'stopped' },
    pbStacklist: { LEDother: 'playing', LEDorange: 'paused', LEDmagenta: 'stopped' },
    pbGroup: { LEDblue: 'selected', LEDbluedark: 'not selected' }
};
var NO_ANSWER = 'no answer';

var fragments = {
    buttons: { path: 'pbButtonsData.xml', target: 'pbButtonsData', every: BUTTONS_POLL_MS, timer: null, text: null },
    patch: { path: 'patchData.xml', target: 'patchData', every: PATCH_POLL_MS, timer: null, text: null }
};
var currentPage = 'playbacks';

function stateWord(button) {
    if (document.body.classList.contains('stale')) {
        return NO_ANSWER;
    }
    var led = button.querySelector('.pbLED');
    var words = STATE_WORDS[button.classList[0]];
    if (!led || !words) {
        return '';
    }
    for (var i = 0; i < led.classList.length; i++) {
        if (words.hasOwnProperty(led.classList[i])) {
            return words[led.classList[i]];
        }
    }
    return '';
}

// Writes each playback's state beside its LED.
function describeStates() {
    var buttons = document.querySelectorAll('.pbButtons > div');
    for (var i = 0; i < buttons.length; i++) {
        var state = buttons[i].querySelector('.pbState');
        if (!state) {
            state = document.createElement('div');
            state.className = 'pbState';
            buttons[i].appendChild(state);
        }
        state.textContent = stateWord(buttons[i]);
    }
}

// While the desk does not answer, what the page last heard is greyed out
// and no state is shown as if it were live.
function setOnline(online) {
    var light = document.getElementById('connection');
    if (light) {
        light.className = online ? 'online' : 'offline';
    }
    if (document.body.classList.contains('stale') === online) {
        document.body.classList.toggle('stale', !online);
        describeStates();
    }
}

// A request that gives up when the desk does not answer in time.
function fetchAnswer(path) {
    var controller = new AbortController();
    var timer = setTimeout(function () { controller.abort(); }, ANSWER_MS);
    return fetch(path, { cache: 'no-store', signal: controller.signal })
        .finally(function () { clearTimeout(timer); });
}

// Fetches a fragment and shows it when it changed; the promise never fails.
function refresh(fragment) {
    return fetchAnswer(fragment.path)
        .then(function (response) {
            if (!response.ok) {
                throw new Error(response.status);
            }
            return response.text();
        })
        .then(function (text) {
            if (text !== fragment.text) {
                fragment.text = text;
                document.getElementById(fragment.target).innerHTML = text;
                describeStates();
            }
            setOnline(true);
            return true;
        })
        .catch(function () {
            setOnline(false);
            return false;
        });
}

function isPolled(fragment) {
    if (document.hidden) {
        return false;
    }
    return fragment === fragments.buttons ? currentPage === 'playbacks' : currentPage === 'patch';
}

// Polls one fragment: the next request only after the last one finished,
// and nothing at all while the page is hidden.
function poll(fragment) {
    clearTimeout(fragment.timer);
    fragment.timer = null;
    if (!isPolled(fragment)) {
        return;
    }
    refresh(fragment).then(function (ok) {
        if (isPolled(fragment) && fragment.timer === null) {
            fragment.timer = setTimeout(function () { poll(fragment); }, ok ? fragment.every : RETRY_MS);
        }
    });
}

// Sends a command; the desk answers commands with a bare status line, so
// whatever comes back, the buttons are shown again right after.
function send(command) {
    return fetchAnswer(command)
        .catch(function () { return null; })
        .then(function () { poll(fragments.buttons); });
}

function pbBClick(n) {
    send('Button' + n);
}

function pbBankUp() {
    send('BankUp');
}

function pbBankDown() {
    send('BankDown');
}

// One complete press of the programmer's release button: it arms or
// disarms the release mode. A press held on the desk releases everything;
// a phone on a slow network must never do that by accident.
function release() {
    send('ReleaseUp');
}

function showPage(page) {
    currentPage = page;
    document.getElementById('playbacks').hidden = page !== 'playbacks';
    document.getElementById('patch').hidden = page !== 'patch';
    document.getElementById('showPlaybacks').className = page === 'playbacks' ? 'tab selected' : 'tab';
    document.getElementById('showPatch').className = page === 'patch' ? 'tab selected' : 'tab';
    poll(fragments.buttons);
    poll(fragments.patch);
}

document.addEventListener('visibilitychange', function () {
    poll(fragments.buttons);
    poll(fragments.patch);
});

showPage('playbacks');
